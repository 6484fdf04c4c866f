#pragma once

// "Riigi raamatupidamise kontokäibmik": per account and combination of the
// four state-accounting codes of the journal rows, the opening balance, the
// period's movement and the closing balance in a presentation currency,
// from one statement over KANDE_READ.

#include "common/shell/lihtarubaas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The filter of the report: texts are compared trimmed, a null date or a
// number 0 leaves that end open.
struct TRRmtpKaibmikParams {
    QDate FAlgKuup;
    QDate FLoppKuup;
    QString FKontoAlg, FKontoLopp;
    int FAkAlg = 0, FAkLopp = 0;
    int FProjektAlg = 0, FProjektLopp = 0;
    bool FProjNull = false;
    int FLepAlg = 0, FLepLopp = 0;
    bool FLepNull = false;
    QString FValKood;
    // "NULL" asks for rows without a value.
    QString FKmKood;
    QString FRiigiKood;
    QString FPvkAlg, FPvkLopp;
    QString FRTehPartKood, FRTegevusalaKood, FRAllikasKood, FRRahavooKood;
    QString FEsitusValuuta;
};

// The statement of the report and the values of its parameters: every
// filter value is bound; only the checked presentation currency is part of
// the text.
struct TRRmtpKaibmikSql {
    QStringList lines;
    std::vector<std::pair<QString, QVariant>> params;
};
TRRmtpKaibmikSql BuildRRmtpKaibmikSql(const TRRmtpKaibmikParams &p);
// The parameter lines of the report window, in their order.
QStringList RRmtpKaibmikParamLines(const TRRmtpKaibmikParams &p);

class TfmRRmtpKontoKaibmik : public TfmLihtAruBaas, public TRRmtpKaibmikParams
{
    Q_OBJECT
public:
    explicit TfmRRmtpKontoKaibmik(QWidget *owner = nullptr);

    // Set when the statement has been built: it is built once per window.
    bool FSqlValmis = false;

    void BuildSql(QStringList &sql) override;
    void SetParams() override;

    // The stored values are the gross sums; the grid shows each balance on
    // one side only.
    QString quAruanneD_ALGGetText(const db::Field &field);
    QString quAruanneD_LOPPGetText(const db::Field &field);

private:
    void setUpFields(db::DataSet &ds);
    std::vector<std::pair<QString, QVariant>> m_params;
};
