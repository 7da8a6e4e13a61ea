/*
 * Picks the first ticked switch, message before task before e-mail; e-mail counts only with the
 * others off.
 */
#include "ui/editor/EditorSettings.h"

namespace editor {

int ActionType(const ActionSettings& action) {
    if (action.messageOn) return 1;
    if (action.taskOn) return 2;
    if (action.emailOn) return 3;
    return 0;
}

bool SendsEmail(const ActionSettings& action) {
    constexpr int kEmailAction = 3;
    return ActionType(action) == kEmailAction;
}

}  // namespace editor
