#pragma once

// Printing pay orders on the print form of the pay order transaction kind:
// one order, or every order a list condition covers in one run, to the
// printer, the preview or a PDF file.

#include "payroll/paycardwin/kaarditrykk.h"

#include <QString>

namespace orderwin
{

// headId 0 prints every order the condition over PALGAORDERI_HEAD covers.
// False with the reason in error when there is no transaction kind or print
// form or the PDF was not written; a PDF counts only when the writer says
// it wrote the file and the file is there, and an old file of the name is
// gone first.
bool TrykiPalgaOrder(int headId, const QString &tehLiik, paycardwin::TTrykiViis viis, int copies,
    const QString &fileName, QString *error, const QString &condition = QString());

} // namespace orderwin
