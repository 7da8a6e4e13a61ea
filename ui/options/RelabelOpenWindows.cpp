#include "ui/options/RelabelOpenWindows.h"

#include "ui/editor/Form2.h"
#include "ui/errors/Form11.h"
#include "ui/mail/Form77.h"
#include "ui/main/mMainWindow.h"
#include "ui/options/Form10.h"
#include "ui/options/Form4.h"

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
    // MERGE: the main window's relabelling goes first here, before the editors:
    //   "Form1": gForm1->Relabel(), then the refill of its four lists and the pass over the
    //            due reminders (none of it while read-only or not connected).
    relabelEach<Form2>("mLanguageEng.UpdateForm2", "Form2", [](Form2& editor) { editor.Relabel(); });
    // MERGE: then every loaded "Form3" (reminder window) is closed here, each by its own unload.

    relabelEach<Form4>("mLanguageEng.UpdateForm4", "Form4", [](Form4& window) { window.SetCaptions(); });
    // MERGE: then the close notice: "Form5" relabelled by its own caption function.
    relabelEach<Form10>("mLanguageEng.UpdateForm10", "Form10", [](Form10& window) { window.SetCaptions(); });
    relabelEach<Form11>("mLanguageEng.UpdateForm11", "Form11", [](Form11& window) { window.SetCaptions(); });
    relabelEach<Form77>("mLanguageEng.UpdateForm77", "Form77", [](Form77& window) { window.SetCaptions(); });
}

}  // namespace options
