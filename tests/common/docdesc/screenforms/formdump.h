/*
 * Flattens form descriptions into text and carries them through byte arrays in memory. The
 * warehouse and cash dumps start with their own switches and share one function for variables and
 * fields, while save and load wrap a buffer around the form's stream methods. Caption, name,
 * description, dates, reserved bytes and read versions are not in the text, so a test that cares
 * about them must compare them itself.
 */
#pragma once

#include "common/docdesc/screenform.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

// A screen-form description as text, one line per value group, so that a
// whole description compares against an expected file and a failure shows
// the line that differs.
namespace formdump
{

inline QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The flags stand in the order visible, enabled, required, automatic: "SUMMA|SUMMA|Summa|1|1|0|0"
// is shown and enabled but neither required nor automatic.
inline QString control(const TFormControlDesc &c)
{
    return c.FieldName + '|' + c.SysName + '|' + c.Label + '|' + flag(c.Visible) + '|' + flag(c.Enabled) + '|'
        + flag(c.Required) + '|' + flag(c.AutoCalc);
}

inline QString fieldsAndVariables(const TDocFormDesc &form)
{
    QString out;
    // One arg call with several texts fills all places at once, so a "%1" inside a formula is not
    // replaced again.
    for (const TVariableDesc *v : form.Variables)
        out += QStringLiteral("variable %1|%2|%3|%4\n")
                   .arg(v->SysName, QString::number(v->DataType), v->CalcFormula, flag(v->AutoCalc));
    for (const TFormControlDesc *c : form.Controls)
        out += QStringLiteral("field ") + control(*c) + '|' + c->CalcFormula + '\n';
    return out;
}

inline QString warehouse(const LDokForm &form)
{
    QString out = QStringLiteral("switches %1 %2 %3 %4 %5\n")
                      .arg(flag(form.MuudabLadu), flag(form.MuudabBronni), flag(form.TahabLaekumist),
                          flag(form.TahabTasumist), flag(form.Ymarda));
    out += fieldsAndVariables(form);
    for (const TGridDesc *g : form.Grids) {
        out += QStringLiteral("grid %1|%2|%3|%4|%5\n")
                   .arg(g->GridName, g->TableCaption, g->DepName, flag(g->GridEnabled),
                       flag(g->GridIsVisible));
        for (const QString &line : g->SQL)
            out += QStringLiteral("sql ") + line + '\n';
        for (const TGridColDesc *c : g->Columns)
            out += QStringLiteral("column ") + control(*c) + '|' + QString::number(c->Align) + '|'
                + QString::number(c->Width) + '|' + c->CalcFormula + '\n';
    }
    return out;
}

inline QString cash(const RDokForm &form)
{
    return QStringLiteral("sularaha ") + flag(form.Sularaha) + '\n' + fieldsAndVariables(form);
}

// The form is not const because saving changes it: the current day is stamped into Changed.
inline QByteArray save(TDocFormDesc &form)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    form.SaveToStream(buffer);
    return bytes;
}

// Errors of the reader pass through to the caller, and the form keeps whatever had been taken over
// by then.
inline void load(TDocFormDesc &form, const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    form.LoadFromStream(buffer);
}

} // namespace formdump
