#pragma once
// Support routines of the cipher: big-endian words in byte arrays, unsigned 32-bit addition,
// table-driven hexadecimal text, and the single-byte ANSI code page the cipher works in.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace modHEX {

/// Sets `value` to the four bytes at `index` to `index + 3`, the first most significant.
/// When any of the four positions lies outside the array, `value` is left as it was.
void GetDWord(quint32& value, const QByteArray& bytes, qint64 index);

/// Writes `value` into the bytes at `index` to `index + 3`, most significant first; stops at
/// the first position outside the array (the positions before it stay written).
void PutDWord(quint32 value, QByteArray& bytes, qint64 index);

/// (a + b) modulo 2^32.
quint32 UnsignedAdd(quint32 a, quint32 b);

/// The upper-case hexadecimal text of the ANSI bytes of `text`, `separator` between pairs.
QString StringToHex(const QString& text, const QString& separator);

/// The text whose ANSI bytes are the hexadecimal pairs of `hexText`, read every
/// `separatorCount` + 2 characters (the separators are never examined). Gives the empty text
/// when a digit position holds anything but "0"-"9", "A"-"F" or the characters between them.
QString HexToString(const QString& hexText, int separatorCount);

/// Builds the two conversion tables; the conversions call it themselves on first use.
void InitHexTables();

// --- The ANSI code page ------------------------------------------------------------------
// Windows-1252, with its five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) standing for the
// control characters of the same number, so that every byte value converts to one character
// and back unchanged: stored cipher texts and the language file rely on that.

/// The ANSI bytes of `text`; a character the code page lacks becomes "?".
QByteArray toAnsiBytes(const QString& text);

/// The text of ANSI bytes, one character per byte.
QString fromAnsiBytes(const QByteArray& bytes);

}  // namespace modHEX
