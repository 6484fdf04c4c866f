/*
 * Runs the demo fillers' SQL on the caller's transaction, which is neither committed nor rolled
 * back here. Plain statements and single-value queries bind their values by position as P0, P1 and
 * so on, while bulk inserts bind by column name. The screen form helpers build on these: the sales
 * kind's stored bytes are read, changed in memory and stored again under a new id.
 */
#include "programs/tolvar-admin/demorows.h"

#include "programs/tolvar-admin/admin.h"

#include "common/docdesc/screenform.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QBuffer>

namespace admin
{

// Column names double as parameter names: columns A and B give "(A, B) VALUES (:A, :B)". The text
// is set once and run again for each row.
void insertDemoRows(
    db::Transaction &t, const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    QStringList params;
    for (const QString &c : columns)
        params << QLatin1Char(':') + c;
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    for (const QVariantList &row : rows) {
        // value(i) yields an invalid QVariant past the end of a short row instead of failing;
        // values beyond the last column are ignored.
        for (int i = 0; i < columns.size(); ++i)
            s.ParamByName(columns[i]).setValue(row.value(i));
        s.ExecQuery();
        s.Close();
    }
}

void execDemo(db::Transaction &t, const QString &sql, const QVariantList &values)
{
    db::SqlStatement s(&t);
    s.setSQL(sql);
    for (int i = 0; i < values.size(); ++i)
        s.ParamByName(QStringLiteral("P%1").arg(i)).setValue(values[i]);
    s.ExecQuery();
    s.Close();
}

QVariant demoValue(db::Transaction &t, const QString &sql, const QVariantList &values)
{
    db::SqlStatement s(&t);
    s.setSQL(sql);
    for (int i = 0; i < values.size(); ++i)
        s.ParamByName(QStringLiteral("P%1").arg(i)).setValue(values[i]);
    s.ExecQuery();
    // Eof is tested first, as without a row there is no column to look at. A missing row and a
    // NULL column look the same to the caller.
    QVariant value = s.Eof() || s.IsNull(0) ? QVariant() : s.Value(0);
    s.Close();
    return value;
}

// The 7-3-1 check digit of Estonian payment reference numbers and account
// numbers: weights 7, 3, 1 from the rightmost digit.
QString with731(const QString &digits)
{
    static const int weights[] = { 7, 3, 1 };
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i)
        sum += digits.at(digits.size() - 1 - i).digitValue() * weights[i % 3];
    // For 1234 the sum is 4*7 + 3*3 + 2*1 + 1*7 = 46, so the digit is 4 and the result 12344. The
    // outer % 10 turns 10 into 0 when the sum is a multiple of ten. Only digits may be passed,
    // since digitValue() is -1 for other characters.
    return digits + QString::number((10 - sum % 10) % 10);
}

DemoSalesDescriptions demoSalesDescriptions(db::Transaction &t)
{
    DemoSalesDescriptions sales;
    sales.form = demoValue(t,
        QStringLiteral(
            "SELECT E.VORM_SISU FROM EKRAANIVORMID E JOIN TEH_LIIK T ON T.EKR_VORMI_ID = E.VORM_ID "
            "WHERE T.TEH_LIIK_KOOD = 'MYYK'"))
                     .toByteArray();
    sales.posting = demoValue(t,
        QStringLiteral("SELECT K.KONT_SISU FROM KONTEERINGUD K JOIN TEH_LIIK T ON T.KONT_ID = K.KONT_ID "
                       "WHERE T.TEH_LIIK_KOOD = 'MYYK'"))
                        .toByteArray();
    // A missing kind, an unlinked description and an empty one all end up as empty bytes, so this
    // one test covers them.
    if (sales.form.isEmpty() || sales.posting.isEmpty())
        throw AdminError(QStringLiteral("The demo's sales kind has no form or posting description"));
    return sales;
}

// The model's bytes stay unchanged; the copy is what gets edited. adjust runs after the name is
// set and can therefore override it in the form, though VORM_NIMI still takes the name passed in.
int storeDemoScreenForm(db::Transaction &t, const QByteArray &model, const QString &name,
    const std::function<void(LDokForm &)> &adjust)
{
    LDokForm form;
    QBuffer in;
    in.setData(model);
    in.open(QIODevice::ReadOnly);
    form.LoadFromStream(in);
    form.Name = form.Caption = name;
    if (TFormControlDesc *c = form.FindControl(QStringLiteral("DOK_TEG_NIMI"))) c->CalcFormula = name;
    adjust(form);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    form.SaveToStream(out);
    // Drawn before the insert, so that the id can be returned for linking to a transaction kind.
    const int id = int(db::GenId(t, QStringLiteral("VORM_ID_GEN")));
    execDemo(t,
        QStringLiteral("INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                       "(:P0, 2, :P1, :P2)"),
        { id, name, out.data() });
    return id;
}

// GEN_ID with step 0 reads the sequence without moving it. At 5 with last 40 the step is 35; at 60
// it is MAXVALUE(0, -20) = 0. The sequence name is an identifier and cannot be bound as a
// parameter.
void passDemoSequence(db::Transaction &t, const char *sequence, int last)
{
    execDemo(t,
        QStringLiteral("SELECT GEN_ID(%1, MAXVALUE(0, %2 - GEN_ID(%1, 0))) FROM RDB$DATABASE")
            .arg(QLatin1String(sequence))
            .arg(last));
}
} // namespace admin
