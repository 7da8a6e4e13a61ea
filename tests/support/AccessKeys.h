#pragma once
// The access keys (Alt and a letter) a window offers as it shows now: every push, check and
// option button, group box and label with a buddy that is shown, and every tab of a shown row
// of tabs. `keyFaults` names what breaks the rule that one key reaches one control: a letter
// taken twice, a label that shows a mark but names no field, a label whose field cannot take
// the focus, a label that names a field (its buddy, or a caption ending in a colon before a
// field) without a key. For widget tests (link Qt6::Widgets).

#include <QAbstractButton>
#include <QGroupBox>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

namespace testsupport {

struct AccessKey {
    QChar letter;          ///< lower-cased
    QWidget* control;      ///< the control that shows the caption (the row of tabs for a tab)
    int tab = -1;          ///< the tab's index, -1 for any other control
    QString caption;
};

namespace accesskeys {

/// The marked letter of a caption, lower-cased (null for none; "&&" is a written "&").
inline QChar letterOf(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

inline QString nameOf(const QWidget* control) {
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : control->objectName();
}

/// Where the control shows in the window.
inline QRect placeIn(const QWidget& control, const QWidget& window) {
    return {control.mapTo(&window, QPoint(0, 0)), control.size()};
}

/// A field (a control that takes the focus and is no button or box, which have captions of
/// their own) on the label's row to its right, or right below it.
inline bool fieldAfter(const QLabel& label, const QWidget& window) {
    const QRect caption = placeIn(label, window);
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (control->window() != &window || !control->isVisibleTo(&window)) continue;
        if ((control->focusPolicy() & Qt::TabFocus) == 0 || qobject_cast<const QAbstractButton*>(control) != nullptr) continue;
        const QRect place = placeIn(*control, window);
        const bool onItsRow = place.top() < caption.bottom() && place.bottom() > caption.top();
        const bool side = place.left() >= caption.right() - 1 && onItsRow;
        const bool below = place.top() >= caption.bottom() - 1 && place.top() <= caption.bottom() + caption.height() &&
                           place.left() < caption.right() && place.right() > caption.left();
        if (side || below) return true;
    }
    return false;
}

/// A label names a field when it is the field's buddy or, as a caption ending in a colon,
/// stands before one (a lone ":" between an hour and its minutes names none; a caption before
/// a link or a text names no field).
inline bool namesAField(const QLabel& label, const QWidget& window) {
    const QString text = label.text().trimmed();
    const bool caption = text.endsWith(QLatin1Char(':')) && std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
    return label.buddy() != nullptr || (caption && fieldAfter(label, window));
}

/// The shown labels that name a field but carry no key to it, one line each.
inline QStringList labelsWithoutKeys(const QWidget& window) {
    QStringList faults;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->window() != &window || !label->isVisibleTo(&window) || label->textFormat() == Qt::RichText) continue;
        if (!namesAField(*label, window) || !letterOf(label->text()).isNull()) continue;
        faults << QStringLiteral("%1 \"%2\": ").arg(nameOf(label), label->text()) +
                      (label->buddy() == nullptr ? QStringLiteral("names a field but is no label of it")
                                                 : QStringLiteral("names its field but has no key"));
    }
    return faults;
}

}  // namespace accesskeys

inline QList<AccessKey> accessKeys(const QWidget& window) {
    using accesskeys::letterOf;
    QList<AccessKey> keys;
    const auto add = [&keys](const QString& caption, QWidget* control, int tab = -1) {
        const QChar letter = letterOf(caption);
        if (!letter.isNull()) keys.append({letter, control, tab, caption});
    };
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->window() != &window || !control->isVisibleTo(&window)) continue;
        if (auto* tabs = qobject_cast<QTabBar*>(control)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                if (tabs->isTabVisible(tab)) add(tabs->tabText(tab), tabs, tab);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            add(button->text(), button);
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            add(group->title(), group);
        } else if (auto* label = qobject_cast<QLabel*>(control); label != nullptr && label->textFormat() != Qt::RichText) {
            add(label->text(), label);
        }
    }
    return keys;
}

/// What breaks the rule in the window as it shows now, one line each.
inline QStringList keyFaults(const QWidget& window) {
    using accesskeys::nameOf;
    QStringList faults;
    QHash<QChar, AccessKey> first;
    for (const AccessKey& key : accessKeys(window)) {
        const QString named = QStringLiteral("%1 \"%2\"").arg(nameOf(key.control), key.caption);
        if (first.contains(key.letter)) {
            const AccessKey& other = first.value(key.letter);
            faults << QStringLiteral("Alt+%1: %2 and %3 \"%4\"").arg(key.letter.toUpper(), named, nameOf(other.control), other.caption);
        } else {
            first.insert(key.letter, key);
        }
        if (const auto* label = qobject_cast<const QLabel*>(key.control)) {
            const QWidget* field = label->buddy();
            if (field == nullptr) faults << named + QStringLiteral(": a mark that reaches no field");
            else if (!field->isVisibleTo(&window) || field->focusPolicy() == Qt::NoFocus)  // the label gives it none
                faults << named + QStringLiteral(": its field ") + nameOf(field) + QStringLiteral(" cannot take the focus");
        }
    }
    faults << accesskeys::labelsWithoutKeys(window);
    return faults;
}

}  // namespace testsupport
