// The clock pickers: the 24-hour lists are the editor's record of every hour; on a 12-hour
// clock the 12-hour lists with their AM/PM lists are shown in their place. While the window
// loads, the hours put into the 24-hour lists are copied into the 12-hour form; once it has
// loaded, the user's changes of the 12-hour form are converted into the 24-hour lists.

#include "ui/editor/Form2.h"

#include "ui/editor/HourConversion.h"

#include "core/ErrTrap.h"
#include "runtime/controls/VbComboBox.h"

namespace {

QByteArray procedureName(const char* group, const char* suffix) {
    return QByteArray("Form2.cmb") + group + suffix + "_Click";
}

}  // namespace

void Form2::convertTo12(const ClockGroup& group) {
    const QByteArray name = QByteArray("Form2.") + group.name + "Hours";
    ErrTrap::passOn(name.constData(), {}, [&] {
        if (FormLoaded) return;
        const editor::TwelveHourItem item = editor::To12Hour(group.hours24->text(), group.suffix);
        group.amPm->setListIndex(item.amPm);
        group.hours12->setText(item.text);
    });
}

void Form2::convertTo24(const ClockGroup& group) {
    const QByteArray name = QByteArray("Form2.") + group.name + "Hours12";
    ErrTrap::passOn(name.constData(), {}, [&] {
        if (!FormLoaded) return;
        const std::optional<QString> item = editor::To24Hour(group.amPm->listIndex(), group.hours12->text(), group.suffix);
        if (item) group.hours24->setText(*item);
    });
}

void Form2::hours24_Click(const ClockGroup& group) {
    const QByteArray name = procedureName(group.name, "Hours");
    ErrTrap::topLevel(name.constData(), {}, [&] {
        convertTo12(group);
        ShowResume();
    });
}

void Form2::hours12_Click(const ClockGroup& group, bool amPm) {
    const QByteArray name = procedureName(group.name, amPm ? "AMPM" : "Hours12");
    ErrTrap::topLevel(name.constData(), {}, [&] { convertTo24(group); });
}
