#pragma once
// Finds the texts a window shows cut off: every label, button, check box, tab, list header,
// drop-down list and date box that is shown and narrower than the text it holds, images of
// list headers that their sections cut, and lists that scroll sideways. Each finding is one
// line naming the control, its text, the width it needs and the width it has.
// For widget tests (link Qt6::Widgets).

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QIcon>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTreeView>
#include <QWidget>
#include <algorithm>

namespace testsupport {

namespace cuttexts {

/// The widest line of a text as drawn in `metrics` (mnemonic marks are not drawn).
inline int textWidth(const QFontMetrics& metrics, QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

inline QString nameOf(const QWidget* control) {
    QString name = control->objectName();
    for (const QWidget* parent = control->parentWidget(); name.isEmpty() && parent; parent = parent->parentWidget())
        name = parent->objectName();
    return QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(control->metaObject()->className()));
}

inline void note(QStringList& found, const QWidget* control, const QString& text, int needed, int has) {
    if (has < needed)
        found << QStringLiteral("%1 \"%2\": needs %3 px, has %4").arg(nameOf(control), text).arg(needed).arg(has);
}

inline void checkLabel(QStringList& found, const QLabel* label) {
    if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText) return;
    note(found, label, label->text(), textWidth(label->fontMetrics(), label->text()),
         label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent()));
}

/// A group box's title, which the common styles draw in bold, whole within the box.
inline void checkGroupBox(QStringList& found, const QGroupBox* box) {
    if (box->title().isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    QFont bold = box->font();
    bold.setBold(true);
    note(found, box, box->title(), std::max(0, title.left()) + textWidth(QFontMetrics(bold), box->title()), box->width());
}

inline void checkButton(QStringList& found, const QAbstractButton* button) {
    if (button->text().isEmpty()) return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The text has the place the style draws the caption in: beside the indicator of a check
    // box or option button, inside the bevel of a push button.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button) != nullptr) contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button) != nullptr) contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QPushButton*>(button) == nullptr) {
        note(found, button, button->text(), button->sizeHint().width(), button->width());
        return;
    }
    const int icon = button->icon().isNull() || contents != QStyle::SE_PushButtonContents ? 0 : button->iconSize().width() + 4;
    const QRect place = button->style()->subElementRect(contents, &option, button);
    note(found, button, button->text(), textWidth(button->fontMetrics(), button->text()) + icon, place.width());
}

inline void checkComboBox(QStringList& found, const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i)
        note(found, combo, combo->itemText(i), textWidth(combo->fontMetrics(), combo->itemText(i)), field.width());
}

inline void checkDateBox(QStringList& found, const QDateTimeEdit* box) {
    const auto* field = box->findChild<QLineEdit*>();
    if (field == nullptr) return;
    // A line edit keeps a margin of 2 pixels on either side of its text.
    note(found, box, field->text(), textWidth(field->fontMetrics(), field->text()), field->contentsRect().width() - 4);
}

/// The image of a header section without a caption, whole within the place the style draws
/// the section's label in.
inline void checkHeaderImage(QStringList& found, const QHeaderView* header, int section) {
    const auto icon = header->model()->headerData(section, header->orientation(), Qt::DecorationRole).value<QIcon>();
    if (icon.isNull()) return;
    QStyleOptionHeader option;
    option.initFrom(header);
    option.section = section;
    option.icon = icon;
    option.rect = QRect(0, 0, header->sectionSize(section), header->height());
    const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
    note(found, header, QStringLiteral("(image of section %1)").arg(section),
         header->style()->pixelMetric(QStyle::PM_SmallIconSize, &option, header), label.width());
}

inline void checkHeader(QStringList& found, const QHeaderView* header) {
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section)) continue;
        const QString caption = header->model()->headerData(section, header->orientation()).toString();
        if (caption.isEmpty()) checkHeaderImage(found, header, section);
        if (caption.isEmpty()) continue;
        note(found, header, caption, header->sectionSizeHint(section), header->sectionSize(section));
    }
}

/// The cells of the first rows of a list.
inline void checkCells(QStringList& found, const QTreeView* view) {
    const auto* header = view->findChild<QHeaderView*>();
    const QAbstractItemModel* model = view->model();
    if (header == nullptr || model == nullptr) return;
    constexpr int kRows = 50;
    for (int row = 0; row < std::min(model->rowCount(), kRows); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString().trimmed();
            if (header->isSectionHidden(column) || text.isEmpty()) continue;
            note(found, view, text, view->sizeHintForIndex(index).width(), header->sectionSize(column));
        }
    }
}

/// The rows of a single-column list; a list whose rows make it scroll sideways shows none whole.
inline void checkRows(QStringList& found, const QListView* view) {
    const QAbstractItemModel* model = view->model();
    if (model == nullptr) return;
    if (view->horizontalScrollBar()->isVisible()) found << QStringLiteral("%1: its rows scroll sideways").arg(nameOf(view));
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, view->modelColumn());
        const QString text = index.data().toString();
        // A row of dashes is a rule across the list, longer than any list on purpose.
        const bool rule = !text.contains(QRegularExpression(QStringLiteral("[[:alnum:]]")));
        if (!text.isEmpty() && !rule) note(found, view, text, view->sizeHintForIndex(index).width(), view->viewport()->width());
    }
}

inline void checkTabs(QStringList& found, const QTabBar* tabs) {
    const QRect shown = tabs->rect();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const QRect place = tabs->tabRect(tab);
        // A tab behind the scroll buttons is as cut off as a narrow one.
        const int has = shown.contains(place) ? place.width() : 0;
        note(found, tabs, tabs->tabText(tab), textWidth(tabs->fontMetrics(), tabs->tabText(tab)), has);
    }
}

}  // namespace cuttexts

/// Every control of `window` that is shown and narrower than its text. The window's layouts
/// should have run (it is shown, or its layout activated).
inline QStringList cutTexts(const QWidget& window) {
    using namespace cuttexts;
    QStringList found;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        // The windows it owns (an editor over the main window) are measured on their own.
        if (!control->isVisibleTo(&window) || control->window() != &window) continue;
        if (const auto* label = qobject_cast<const QLabel*>(control)) checkLabel(found, label);
        else if (const auto* combo = qobject_cast<const QComboBox*>(control)) checkComboBox(found, combo);
        else if (const auto* date = qobject_cast<const QDateTimeEdit*>(control)) checkDateBox(found, date);
        else if (const auto* header = qobject_cast<const QHeaderView*>(control)) checkHeader(found, header);
        else if (const auto* tabs = qobject_cast<const QTabBar*>(control)) checkTabs(found, tabs);
        else if (const auto* view = qobject_cast<const QTreeView*>(control)) checkCells(found, view);
        else if (const auto* list = qobject_cast<const QListView*>(control)) checkRows(found, list);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) checkButton(found, button);
        else if (const auto* group = qobject_cast<const QGroupBox*>(control)) checkGroupBox(found, group);
    }
    return found;
}

}  // namespace testsupport
