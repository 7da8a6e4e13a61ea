#pragma once
// Where a shown text that names files may break its lines. A line may break after any "/" of a
// path, so a long path wraps at its separators where the line has no more room; but a break
// right after the "/" that starts a path leaves that "/" alone at the end of a line, and the
// path reads as if it started on the next one. The text as shown keeps the first component
// joined to that "/" (an invisible word joiner): the path moves to the next line whole or
// breaks at a later separator.

#include <QString>

namespace os {

/// `text` with every path that starts at the beginning of a word ("/home/…", "(/tmp/…)") kept
/// from breaking right after its leading "/"; for showing only, never for a path to be used.
QString withPathsBreakingAtSeparators(const QString& text);

}  // namespace os
