#include "common/services/tolvar2com.h"

#include "common/dbcore/maindata.h"
#include "common/shell/datekeywords.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <cmath>

TdmTolvar2Com *dmTolvar2Com = nullptr;

TdmTolvar2Com::TdmTolvar2Com(QObject *owner)
    : QObject(owner)
    , RegEsindaja1(this)
{
    setObjectName(QStringLiteral("dmTolvar2Com"));
    RegEsindaja1.setObjectName(QStringLiteral("RegEsindaja1"));
    RegEsindaja1.OnGetFieldAsString
        = [this](QObject *sender, const QString &field) { RegEsindaja1GetFieldAsString(sender, field); };
    RegEsindaja1.OnGetFieldAsInt
        = [this](QObject *sender, const QString &field) { RegEsindaja1GetFieldAsInt(sender, field); };
    RegEsindaja1.OnGetFieldAsDouble
        = [this](QObject *sender, const QString &field) { RegEsindaja1GetFieldAsDouble(sender, field); };
    RegEsindaja1.OnGetFieldAsDate
        = [this](QObject *sender, const QString &field) { RegEsindaja1GetFieldAsDate(sender, field); };
    RegEsindaja1.OnStartAction
        = [this](QObject *sender, const QString &field) { RegEsindaja1StartAction(sender, field); };
    if (!dmTolvar2Com) dmTolvar2Com = this;
}

TdmTolvar2Com::~TdmTolvar2Com()
{
    if (dmTolvar2Com == this) dmTolvar2Com = nullptr;
}

void TdmTolvar2Com::SetProgramName(const QString &name)
{
    try {
        RegEsindaja1.GetDefaultInterface();
        RegEsindaja1.Set_ProgramName(name);
        m_registered = true;
        PendingHubText.clear();
    } catch (...) {
        // No hub, or one that will not start: the program runs without.
    }
}

void TdmTolvar2Com::SetCompanyName(const QString &name)
{
    if (m_registered) RegEsindaja1.Set_CompanyName(name);
}

void TdmTolvar2Com::AnnounceProgram()
{
    if (!PendingHubText.isEmpty()) SetProgramName(PendingHubText);
}

bool TdmTolvar2Com::CanClose(bool ask)
{
    if (!m_registered) return true;
    // A hub that went away took its sessions and the registration with it.
    if (!RegEsindaja1.IsConnected()) return true;
    const qint32 sessions = RegEsindaja1.Get_AktiivseidSesioone();
    if (sessions == 0) return true;
    if (!ask) return false;
    const QString title = MainCaption ? MainCaption() : QString();
    return ui::messageBox(ui::mtWarning, title,
               QStringLiteral(
                   "Andmete vahetus teiste programmidega on käimas !\r\nKas ikka soovite väljuda ?"),
               ui::mbYesNo)
        == ui::mrYes;
}

void TdmTolvar2Com::RegEsindaja1StartAction(QObject *, const QString &fieldName)
{
    if (OnStartAction) OnStartAction(fieldName);
}

QDateTime TdmTolvar2Com::now() const
{
    if (Now) return Now();
    return QDateTime(Today(), QTime::currentTime());
}

bool TdmTolvar2Com::TextValue(const QString &key, QString &value) const
{
    static const TCompanyRecord noCompany;
    static const TOpenCompany noOpenCompany;
    const TdmMainData *dm = dmMainData;
    const TOpenCompany &open = dm ? static_cast<const TOpenCompany &>(*dm) : noOpenCompany;
    const TCompanyRecord &c = dm ? dm->Company : noCompany;
    const QString none;
    struct Key {
        const char *name;
        QString value;
    };
    const Key keys[] = {
        { "FIR_NIMI", c.NIMI },
        { "FIR_KOOD", open.CompanyCode.trimmed() },
        { "OMVORM", c.OMVORM },
        { "FIR_PREFIKS", c.PREFIKS },
        { "FIR_MARGE", c.MARGE },
        { "FIR_KOGUNIMI", c.FIR_KOGUNIMI },
        { "AADR", c.AADR },
        { "REGNR", c.REGNR },
        { "EVREGNR", c.EVREGNR },
        { "KMREGNR", c.KMREGNR },
        { "POSTAADR", c.POSTAADR },
        { "KONTORIAADR", c.KONTORIAADR },
        { "EPOST", c.EPOST },
        { "KPLAAN_ID", open.ChartId.trimmed() },
        { "JUHT_NIMI", c.JUHT_NIMI },
        { "JUHT_PERE", c.JUHT_PERE },
        { "ALLA_NIMI", c.ALLA_NIMI },
        { "ALLA_PERE", c.ALLA_PERE },
        { "RAAMV_NIMI", c.RAAMV_NIMI },
        { "RAAMV_PERE", c.RAAMV_PERE },
        { "TEL", c.TELEFON },
        { "FAX", c.FAX },
        { "WWW_AADR", c.WWW },
        { "KAPITALI_LIIK", c.KAPITALI_LIIK_NIMI },
        { "FIR_OSAD_NIMIVAARTUSED", c.OSAKUD_NIMIVAARTUSED },
        { "FIR_OSAD_NIMIVAARTUSED_REGTA", c.OSAKUD_NIMIVAARTUSED_REGTA },
        { "KAS_NIMI", dm ? dm->UserFirstName : none },
        { "KAS_PERE", dm ? dm->UserLastName : none },
        { "KAS_TEL", dm ? dm->UserPhone : none },
        { "KAS_FAX", dm ? dm->UserFax : none },
        { "KAS_EPOST", dm ? dm->UserEmail : none },
        { "KAS_ISIKUKOOD", dm ? dm->UserPersonCode : none },
    };
    for (const Key &k : keys)
        if (key == QLatin1String(k.name)) {
            value = k.value;
            return true;
        }
    if (key == QLatin1String("AEG")) {
        // The date alone at midnight, as the older programs wrote it.
        const QDateTime at = now();
        const rtl::FormatSettings &f = rtl::formatSettings();
        const QString format = at.time() == QTime(0, 0)
            ? f.ShortDateFormat
            : f.ShortDateFormat + QLatin1Char(' ') + f.LongTimeFormat;
        value = db::formatDateTime(format, at);
        return true;
    }
    return false;
}

bool TdmTolvar2Com::IntValue(const QString &key, qint32 &value) const
{
    const TdmMainData *dm = dmMainData;
    if (key == QLatin1String("DATE")) {
        value = qint32(std::floor(rtl::toDateTime(now())));
        return true;
    }
    struct Key {
        const char *name;
        int TCompanyRecord::*member;
    };
    static const Key keys[] = {
        { "MAKSEAEG", &TCompanyRecord::MAKAEG },
        { "FIR_AKTSIAD_ARV", &TCompanyRecord::AKTSIAD_ARV },
        { "FIR_AKTSIAD_ARV_REGTA", &TCompanyRecord::AKTSIAD_ARV_REGTA },
        { "FIR_OSAD_ARV", &TCompanyRecord::OSAKUD_ARV },
        { "FIR_OSAD_ARV_REGTA", &TCompanyRecord::OSAKUD_ARV_REGTA },
    };
    for (const Key &k : keys)
        if (key == QLatin1String(k.name)) {
            value = dm ? dm->Company.*k.member : 0;
            return true;
        }
    return false;
}

bool TdmTolvar2Com::DateValue(const QString &key, double &value) const
{
    const rtl::TDateTime at = rtl::toDateTime(now());
    if (key == QLatin1String("DATE")) {
        value = std::floor(at);
        return true;
    }
    if (key == QLatin1String("NOW")) {
        value = at;
        return true;
    }
    if (key == QLatin1String("TIME")) {
        value = at - std::floor(at);
        return true;
    }
    return false;
}

bool TdmTolvar2Com::DoubleValue(const QString &key, double &value) const
{
    const TdmMainData *dm = dmMainData;
    if (key == QLatin1String("FIR_AKTSIAD_VAARTUS")) {
        value = dm ? dm->Company.AKTSIAD_VAARTUS : 0;
        return true;
    }
    if (key == QLatin1String("FIR_AKTSIAD_VAARTUS_REGTA")) {
        value = dm ? dm->Company.AKTSIAD_VAARTUS_REGTA : 0;
        return true;
    }
    return DateValue(key, value);
}

// Each answer: the value and status 0, or status 1 alone.

void TdmTolvar2Com::RegEsindaja1GetFieldAsString(QObject *, const QString &fieldName)
{
    QString value;
    if (!TextValue(fieldName, value)) {
        RegEsindaja1.Set_Status(hub::esNotFound);
        return;
    }
    RegEsindaja1.Set_StrValue(value);
    RegEsindaja1.Set_Status(hub::esOk);
}

void TdmTolvar2Com::RegEsindaja1GetFieldAsInt(QObject *, const QString &fieldName)
{
    qint32 value = 0;
    if (!IntValue(fieldName, value)) {
        RegEsindaja1.Set_Status(hub::esNotFound);
        return;
    }
    RegEsindaja1.Set_IntValue(value);
    RegEsindaja1.Set_Status(hub::esOk);
}

void TdmTolvar2Com::RegEsindaja1GetFieldAsDouble(QObject *, const QString &fieldName)
{
    double value = 0;
    if (!DoubleValue(fieldName, value)) {
        RegEsindaja1.Set_Status(hub::esNotFound);
        return;
    }
    RegEsindaja1.Set_DblValue(value);
    RegEsindaja1.Set_Status(hub::esOk);
}

void TdmTolvar2Com::RegEsindaja1GetFieldAsDate(QObject *, const QString &fieldName)
{
    double value = 0;
    if (!DateValue(fieldName, value)) {
        RegEsindaja1.Set_Status(hub::esNotFound);
        return;
    }
    RegEsindaja1.Set_DateValue(value);
    RegEsindaja1.Set_Status(hub::esOk);
}
