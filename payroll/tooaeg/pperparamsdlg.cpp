/*
 * Builds a modal dialog that edits a caller's parameter record in place: a pay period, a selection
 * of persons, and two filters on them. The constructor fills the fields from the record and only
 * then connects the signals. A period picked through the chooser callback goes into the record at
 * once, while the person selection and filters are written by CheckParams when OK is pressed. The
 * id of the picked person or class lives in m_isikId beside the visible name, so code that changes
 * one has to keep the other in step.
 */
#include "payroll/tooaeg/pperparamsdlg.h"

#include "common/shell/language.h"
#include "common/shell/listhooks.h"
#include "common/shell/owncontrols.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/ui/uiservice.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The record is held by reference and must outlive the dialog. Construction can already change it,
// because a stored period whose state is not allowed is dropped below.
TdlgPPerArvutParams::TdlgPPerArvutParams(
    QWidget *owner, TPalgaPerArvutParams &params, TPerioodiValija chooser)
    : QDialog(owner)
    , m_params(params)
    , m_chooser(std::move(chooser))
{
    setObjectName(QStringLiteral("dlgPPerArvutParams"));
    setWindowTitle(params.caption.isEmpty() ? _(QStringLiteral("Arvutuste parameetrid")) : params.caption);
    auto *layout = new QVBoxLayout(this);

    auto *periodRow = new QHBoxLayout;
    lblPalgaPer = new QLabel(_(QStringLiteral("Palgaperiood:")), this);
    edPalgaPerFilt = new TEditBtn(this);
    edPalgaPerFilt->setObjectName(QStringLiteral("edPalgaPerFilt"));
    edPalgaPerFilt->setMinimumWidth(220);
    lblPalgaPer->setBuddy(edPalgaPerFilt);
    btKoikPerioodid = new QPushButton(_(QStringLiteral("Kõik perioodid")), this);
    btKoikPerioodid->setObjectName(QStringLiteral("btKoikPerioodid"));
    periodRow->addWidget(lblPalgaPer);
    periodRow->addWidget(edPalgaPerFilt, 1);
    periodRow->addWidget(btKoikPerioodid);
    layout->addLayout(periodRow);

    auto *form = new QFormLayout;
    cbValik = new QComboBox(this);
    cbValik->setObjectName(QStringLiteral("cbValik"));
    // The item's position is what the record stores as selectionKind: 0 all, 1 person, 2 class.
    // Reordering the items would change the meaning of stored values; the same holds for the two
    // lists below.
    cbValik->addItems({ _(QStringLiteral("(kõik isikud)")), _(QStringLiteral("Isik:")),
        _(QStringLiteral("Isikuklassif:")) });
    edIsik = new TEditBtn(this);
    edIsik->setObjectName(QStringLiteral("edIsik"));
    edIsik->setMinimumWidth(220);
    auto *who = new QHBoxLayout;
    who->addWidget(cbValik);
    who->addWidget(edIsik, 1);
    form->addRow(_(QStringLiteral("Isikud:")), who);
    cbIsikuTyyp = new QComboBox(this);
    cbIsikuTyyp->setObjectName(QStringLiteral("cbIsikuTyyp"));
    cbIsikuTyyp->addItems(
        { _(QStringLiteral("(kõik tüübid)")), _(QStringLiteral("Töötajad")), _(QStringLiteral("Muud")) });
    form->addRow(_(QStringLiteral("Isiku tüüp:")), cbIsikuTyyp);
    cbJuhatus = new QComboBox(this);
    cbJuhatus->setObjectName(QStringLiteral("cbJuhatus"));
    cbJuhatus->addItems({ _(QStringLiteral("(ei huvita)")), _(QStringLiteral("Juhatuse või nõukogu liikmed")),
        _(QStringLiteral("Juhatuse liikmed")), _(QStringLiteral("Nõukogu liikmed")),
        _(QStringLiteral("Ei ole kumbki")) });
    form->addRow(_(QStringLiteral("Juhatuse / nõukogu liikmelisus:")), cbJuhatus);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOk = new QPushButton(_(QStringLiteral("&OK")), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btJata = new QPushButton(_(QStringLiteral("&Jäta")), this);
    btJata->setObjectName(QStringLiteral("btJata"));
    buttons->addWidget(btOk);
    buttons->addWidget(btJata);
    layout->addLayout(buttons);

    // The person selection as the record keeps it.
    const int kind = params.fixedSelectionKind >= 0 ? params.fixedSelectionKind : params.selectionKind;
    // A fixed kind of 0 or more overrides the stored one and locks the list; a negative one leaves
    // the choice to the user. valikChanged is not connected yet, so setting the index here does
    // not wipe the stored person.
    cbValik->setCurrentIndex(qBound(0, kind, 2));
    cbValik->setEnabled(params.fixedSelectionKind < 0);
    if (kind == 1) {
        m_isikId = params.personId;
        edIsik->setText(params.personName);
    } else if (kind == 2) {
        m_isikId = params.classId;
        edIsik->setText(params.className);
    }
    edIsik->setToolTip(m_isikId > 0 ? QString::number(m_isikId) : QString());
    edIsik->setEnabled(kind != 0);
    cbIsikuTyyp->setCurrentIndex(qBound(0, params.personType, 2));
    cbJuhatus->setCurrentIndex(qBound(0, params.boardMembership, 4));
    // With the kind fixed to one person these filters are locked, and CheckParams then leaves
    // their record values as they were.
    cbIsikuTyyp->setEnabled(params.fixedSelectionKind != 1);
    cbJuhatus->setEnabled(params.fixedSelectionKind != 1);

    // The period row.
    if (params.freeTextMode) {
        // In free text mode the stored filter text wins; the period id is shown as a number only
        // when that text is empty.
        edPalgaPerFilt->setReadOnly(false);
        if (!params.periodFilterText.isEmpty())
            edPalgaPerFilt->setText(params.periodFilterText);
        else if (params.periodId != 0)
            edPalgaPerFilt->setText(QString::number(params.periodId));
    } else {
        edPalgaPerFilt->setReadOnly(true);
        if (params.periodId != 0) {
            // A confirmed period needs confirmedAllowed and an unconfirmed one unconfirmedAllowed;
            // otherwise the id becomes 0 and the field stays empty.
            const bool allowed = params.periodConfirmed ? params.confirmedAllowed : params.unconfirmedAllowed;
            if (!allowed) {
                params.periodId = 0;
                params.periodName.clear();
            } else {
                edPalgaPerFilt->setText(params.periodName);
            }
        }
    }
    btKoikPerioodid->setVisible(!params.periodRequired);

    // Exceptions are caught here and shown, since they must not travel out through Qt's event
    // handling.
    edPalgaPerFilt->OnBtnClick = [this](QObject *) {
        try {
            edPalgaPerFiltBtnClick();
        } catch (...) {
            ui::showCurrentException();
        }
    };
    edIsik->OnBtnClick = [this](QObject *) {
        try {
            chooseIsik();
        } catch (...) {
            ui::showCurrentException();
        }
    };
    // Typing by hand breaks the link between name and id, so the id is dropped. textEdited is not
    // emitted by setText, so filling in a chosen name keeps its id.
    connect(edIsik, &QLineEdit::textEdited, this, [this] {
        m_isikId = 0;
        edIsik->setToolTip(QString());
    });
    connect(cbValik, &QComboBox::currentIndexChanged, this, [this] { valikChanged(); });
    connect(btKoikPerioodid, &QPushButton::clicked, this, &TdlgPPerArvutParams::btKoikPerioodidClick);
    // The dialog closes only when CheckParams returns true; after a refusal it stays open with the
    // entries intact.
    connect(btOk, &QPushButton::clicked, this, [this] {
        if (CheckParams()) accept();
    });
    connect(btJata, &QPushButton::clicked, this, &QDialog::reject);
}

// An id of a person means nothing as a class id, so changing the kind clears id, name and tooltip
// together.
void TdlgPPerArvutParams::valikChanged()
{
    m_isikId = 0;
    edIsik->clear();
    edIsik->setToolTip(QString());
    edIsik->setEnabled(cbValik->currentIndex() != 0);
}

void TdlgPPerArvutParams::chooseIsik()
{
    const int kind = cbValik->currentIndex();
    if (kind == 0) return;
    QString name;
    const QString code = ListChooseByKind(kind == 1 ? 48 : 57, edIsik->text(),
        dmTooPalkFirma ? &dmTooPalkFirma->trTooPalkFirma : nullptr, name);
    // An empty code leaves the earlier choice untouched.
    if (code.isEmpty()) return;
    m_isikId = code.toInt();
    edIsik->setText(name);
    edIsik->setToolTip(code);
}

void TdlgPPerArvutParams::edPalgaPerFiltBtnClick()
{
    if (!m_chooser) return;
    // The chooser starts from the typed filter in free text mode, otherwise from the current id;
    // id 0 is passed as an empty string, not as "0".
    const QString start = m_params.freeTextMode
        ? edPalgaPerFilt->text()
        : (m_params.periodId != 0 ? QString::number(m_params.periodId) : QString());
    TValitudPeriood chosen;
    const QString id = m_chooser(start, m_params.unconfirmedAllowed, m_params.confirmedAllowed, chosen);
    if (id.isEmpty()) return;
    m_params.periodName = chosen.name;
    m_params.periodStart = chosen.start;
    m_params.periodEnd = chosen.end;
    m_params.periodConfirmed = chosen.confirmed;
    // Free text mode shows the returned id as filter text and leaves periodId to CheckParams;
    // otherwise the name is shown and the id stored here.
    if (m_params.freeTextMode) {
        edPalgaPerFilt->setText(id);
        m_params.periodFilterText = edPalgaPerFilt->text();
    } else {
        edPalgaPerFilt->setText(chosen.name);
        m_params.periodId = id.toInt();
    }
}

void TdlgPPerArvutParams::btKoikPerioodidClick()
{
    edPalgaPerFilt->clear();
    m_params.periodId = 0;
    m_params.periodFilterText.clear();
}

bool TdlgPPerArvutParams::CheckParams()
{
    if (edPalgaPerFilt->text().trimmed().isEmpty() && m_params.periodRequired) {
        ui::ShowMessage(QStringLiteral("Valige palgaperiood!"));
        return false;
    }
    // Only a filter that is one whole number also becomes a period id: " 12 " gives 12, while
    // "12,13" gives 0 and clears the period name.
    if (m_params.freeTextMode) {
        m_params.periodFilterText = edPalgaPerFilt->text();
        bool number = false;
        const int id = m_params.periodFilterText.trimmed().toInt(&number);
        m_params.periodId = number ? id : 0;
        if (m_params.periodId == 0) m_params.periodName.clear();
    }
    const int kind = cbValik->currentIndex();
    // A picked id is demanded only when the kind is fixed to person or class; typed text alone
    // does not pass, because typing has set m_isikId to 0.
    if (m_params.fixedSelectionKind > 0 && kind > 0
        && (edIsik->text().trimmed().isEmpty() || m_isikId <= 0)) {
        ui::ShowMessage(_(QStringLiteral("Valige isik!")));
        return false;
    }
    // Person and class have separate fields, and only the pair of the current kind is overwritten,
    // so readers must go by selectionKind.
    m_params.selectionKind = kind;
    if (kind == 1) {
        m_params.personId = m_isikId;
        m_params.personName = edIsik->text();
    } else if (kind == 2) {
        m_params.classId = m_isikId;
        m_params.className = edIsik->text();
    }
    if (m_params.fixedSelectionKind != 1) {
        m_params.personType = cbIsikuTyyp->currentIndex();
        m_params.boardMembership = cbJuhatus->currentIndex();
    }
    return true;
}

// Returns true only when the dialog was accepted, that is, after CheckParams has filled the
// record.
bool AskPPerArvutParams(QWidget *owner, TPalgaPerArvutParams &params, const TPerioodiValija &chooser)
{
    TdlgPPerArvutParams dialog(owner, params, chooser);
    return ui::execModal(&dialog) == QDialog::Accepted;
}
