#include "ui/options/RelabelOpenWindows.h"

#include "ui/editor/Form2.h"
#include "ui/errors/Form11.h"
#include "ui/mail/Form77.h"
#include "ui/main/Form1.h"
#include "ui/main/Form5.h"
#include "ui/main/NoticeWindow.h"
#include "ui/main/mMainWindow.h"
#include "ui/options/Form10.h"
#include "ui/options/Form4.h"
#include "ui/reminders/Form3.h"

#include "core/ErrTrap.h"

#include <QPointer>

namespace options {

namespace {

/// The loaded windows named `name` (exactly), as the class that window name stands for.
template <class Window>
QList<QPointer<Window>> loaded(const char* name) {
    QList<QPointer<Window>> found;
    for (QWidget* window : mMain::loadedWindows())
        if (window->objectName() == QLatin1String(name))
            if (auto* typed = qobject_cast<Window*>(window)) found.append(typed);
    return found;
}

/// Runs `relabel` on every loaded window named `name`, under `procedure` for an error report.
template <class Window, class Relabel>
void relabelEach(const char* procedure, const char* name, Relabel relabel) {
    const QList<QPointer<Window>> windows = loaded<Window>(name);
    if (windows.isEmpty()) return;
    ErrTrap::passOn(procedure, {}, [&] {
        for (const QPointer<Window>& window : windows)
            if (window) relabel(*window);
    });
}

}  // namespace

void RelabelOpenWindows() {
    // Steps 1 to 3 of the fixed order: the main window, the task editors, the reminder windows.
    // The main window refills its lists and runs the pass over the due reminders itself
    // (nothing of that in the read-only access mode or while not connected).
    relabelEach<Form1>("mLanguageEng.UpdateForm1", "Form1", [](Form1& window) { window.Relabel(); });
    relabelEach<Form2>("mLanguageEng.UpdateForm2", "Form2", [](Form2& editor) { editor.Relabel(); });
    // Reminder windows are closed rather than relabelled, each by its own unload.
    ErrTrap::passOn("Form4.SaveLanguage", {}, [] { reminders::UnloadReminderWindows(); });

    relabelEach<Form4>("mLanguageEng.UpdateForm4", "Form4", [](Form4& window) { window.Relabel(); });
    relabelEach<Form5>("mLanguageEng.UpdateForm5", "Form5", [](Form5& window) { window.Relabel(); });
    relabelEach<Form10>("mLanguageEng.UpdateForm10", "Form10", [](Form10& window) { window.SetCaptions(); });
    relabelEach<Form11>("mLanguageEng.UpdateForm11", "Form11", [](Form11& window) { window.SetCaptions(); });
    relabelEach<Form77>("mLanguageEng.UpdateForm77", "Form77", [](Form77& window) { window.SetCaptions(); });
    relabelEach<mainwindow::NoticeWindow>("mLanguageEng.UpdateNotices", "frmNotices",
                                          [](mainwindow::NoticeWindow& window) { window.Relabel(); });
}

}  // namespace options
