#pragma once

#include <QDate>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db
{
class DataSet;
class Query;
class Transaction;
}

// The kinds of the dimension and classifier reports. The main window, the
// filter dialogs and the links name a report by these texts; they are
// compared exactly.
namespace kmaru
{
inline const QString KmAruanne = QStringLiteral("KM_ARUANNE");
inline const QString LepinguAruanne = QStringLiteral("LEPINGU_ARUANNE");
inline const QString ProjektiAruanne = QStringLiteral("PROJEKTI_ARUANNE");
inline const QString PvKlassAruanne = QStringLiteral("PV_KLASS_ARUANNE");
inline const QString RiikideAruanne = QStringLiteral("RIIKIDE_ARUANNE");
inline const QString OmakapitKlAruanne = QStringLiteral("OMAKAPIT_KL_ARUANNE");
inline const QString ObjKlAruanne = QStringLiteral("OBJ_KL_ARUANNE");
inline const QString TegAlaKlAruanne = QStringLiteral("TEG_ALA_KL_ARUANNE");
inline const QString EmtakKlAruanne = QStringLiteral("EMTAK_KL_ARUANNE");
inline const QString MmklAruanne = QStringLiteral("MMKL_ARUANNE");
inline const QString Rahavoog = QStringLiteral("RAHAVOOG");

// A code filter with this text (trimmed) asks for the rows where the
// dimension is not set.
inline const QString NullMarker = QStringLiteral("NULL");
} // namespace kmaru

// The header lines that restate a dimension report's filter, the same on
// screen and on paper.
struct TKMAruFilterTexts {
    QString EsitusVal;
    QString Kuupaev;
    QString Kontod;
    QString Allkontod;
    QString Projekt;
    QString Leping;
    QString Rahavood;
    QString Valuuta;
    QString KMKood;
    QString Riik;
    QString PVKlass;
    QString OkklObklTaklEMTAK;
    QString RRmtp;
};

// The dimension reports: the journal rows of a period summed by one analytic
// dimension of the row, per value the opening balance, the turnovers and the
// period and closing balances in the presentation currency; on request each
// value broken down by account and by currency; the rows of the selected
// value with a running balance.
//
// The caller sets the filter members after construction and runs Execute.
// Every value the user typed is bound to the statements as a parameter; the
// text holds only their shape. The four datasets form a master-detail chain
// on the module's own read transaction of the company database.
class TdmKMAruanne : public QObject
{
    Q_OBJECT
public:
    TdmKMAruanne(QObject *owner, const QString &caption, const QString &reportKind);
    ~TdmKMAruanne() override;

    std::unique_ptr<db::Transaction> trAruTrans;
    // One row per dimension value.
    std::unique_ptr<db::Query> quAruPais;
    // The accounts of the head row (with KontodEraldi).
    std::unique_ptr<db::Query> quKontod;
    // The currencies of the head row or of its account (with ValEraldi).
    std::unique_ptr<db::Query> quValuutad;
    // The entry rows of the innermost of those, after an opening row.
    std::unique_ptr<db::Query> quKandeRead;

    QString ReportKind;
    QString DimColumn;
    QString ExportTitle;
    QString ReportCaption;
    QString RRmtpFiltText;
    QString OkklObklTaklEMTAKFiltText;

    bool KontodEraldi = false;
    bool ValEraldi = false;
    QDate KuupAlg, KuupLopp;
    QString KontoAlg, KontoLopp;
    QString RvAlg, RvLopp;
    QString ValKood;
    QString KmKood;
    QString RiigiKood;
    QString PvkAlg, PvkLopp;
    int AkAlg = 0, AkLopp = 0;
    int ProjAlg = 0, ProjLopp = 0;
    int LepAlg = 0, LepLopp = 0;
    int LepNull = 0, ProjNull = 0;
    QString OmakapitAlg, OmakapitLopp;
    QString ObjklAlg, ObjklLopp;
    QString TegevusalaAlg, TegevusalaLopp;
    QString EmtakAlg, EmtakLopp;
    QString MmAlg, MmLopp;
    QString RTehPartKood, RTegevusalaKood, RAllikasKood, RRahavooKood;
    QString EsitusVal;
    bool PeidaNullid = false;
    bool SqlBuilt = false;

    double ASPluss = 0, ASMiinus = 0;
    double PSPluss = 0, PSMiinus = 0;
    double LSPluss = 0, LSMiinus = 0;
    double DSum = 0, KSum = 0;

    virtual void BuildSql();
    // False, with the head rows closed, when the report is empty and force
    // is off.
    virtual bool Execute(bool force);
    // Commits and runs the same statements again.
    virtual void Refresh();

    void CalcTotals();

    // The filter restated from the members; the two classifier lines are
    // built anew (ShowFilters keeps them in the module for the print).
    TKMAruFilterTexts FilterTexts() const;

private:
    // The steps of BuildSql.
    struct RowFilter {
        QString General; // every filter of the report
        QString Own; // the filter on the report's own dimension
    };
    // The report's dimension in the statements.
    struct DimColumns {
        QString column; // of the journal rows
        QString code; // as text
        QString name; // of a value
        QString join; // of the names' table, or empty
        QString nameGroup; // the name among the grouped columns, or empty
        QString ofHead; // the rows of the head row
    };
    void dropOwnDimensionFilter(const QString &dim);
    RowFilter rowFilter(const QString &dim);
    QString headSql(const RowFilter &filter, const DimColumns &cols) const;
    QString accountSql(const RowFilter &filter, const DimColumns &cols) const;
    QString currencySql(const RowFilter &filter, const DimColumns &cols) const;
    QString entrySql(const RowFilter &filter, const QString &ofHead);
    void bindValues(db::Query &query) const;
    void setupFields(db::DataSet &dataSet) const;

    QMap<QString, QVariant> m_values;
};

// The untranslated caption of a report kind, empty for an unknown kind.
QString KMAruanneCaption(const QString &reportKind);
