/*
 * Registers one translator, once per process, that gives windows the text for database errors and
 * silence for aborted operations.
 */
#include "common/shell/errortexts.h"

#include "platform/db/dberror.h"
#include "platform/ui/uiservice.h"

void InstallErrorTexts()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    ui::addExceptionTranslator([](const std::exception &e) -> std::optional<ui::ErrorText> {
        if (dynamic_cast<const db::Abort *>(&e)) return ui::ErrorText { QString(), true };
        if (auto *dbe = dynamic_cast<const db::DbError *>(&e)) return ui::ErrorText { dbe->userText() };
        // No value: this translator has no text for the exception.
        return std::nullopt;
    });
}
