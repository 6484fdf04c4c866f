/*
 * Lets the user mark pay orders as unpaid, in payment or paid, export payment orders and confirm
 * the result. The data lives in Maksmine; the window keeps copies of its totals in m_valuutad,
 * m_pangad and m_summad, and in m_read the index in Maksmine.Maksed behind each payment row.
 * TaidaVaheTabel loads everything, the chosen currency narrows the banks, and the chosen bank
 * narrows the payments. Actions change Maksmine first and then redraw through naitaSummad and
 * naita; kinnita writes the changes out. The two dialogs at the top collect the payout-document
 * settings and the file format.
 */
#include "payroll/maksmine/tuletamaksmised.h"

#include "common/payments/paymentorderfile.h"
#include "common/shell/conversions.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// Points to the window constructed last. The constructor sets it and the destructor clears it.
TfmTuletaMaksmised *TfmTuletaMaksmised::Instance = nullptr;

namespace
{

// As every other grid of the program shows money.
QString money(double x)
{
    return FloatToText(x);
}

// An invalid date gives an empty text, so unset dates leave their cell or field blank.
QString dateText(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// The payout-document controls both dialogs share.
class TVmDokControls
{
public:
    // Builds the controls under owner, appends them to layout and fills them from s. The toggle
    // handlers capture this, so the object has to live for as long as the dialog runs.
    TVmDokControls(QWidget *owner, QVBoxLayout *layout, const TVmDokSeaded &s)
    {
        cbAttr = new QCheckBox(_(QStringLiteral("Väljamaksedokumentide atribuudid")), owner);
        cbAttr->setChecked(s.setVmDokAttr);
        layout->addWidget(cbAttr);
        gbNr = new QGroupBox(_(QStringLiteral("Väljamaksedokumendi nr")), owner);
        auto *nr = new QHBoxLayout(gbNr);
        rbOrderNr = new QRadioButton(_(QStringLiteral("Palgaorderi nr")), gbNr);
        rbNummerda = new QRadioButton(_(QStringLiteral("Nummerda")), gbNr);
        (s.vmDokNrGen ? rbNummerda : rbOrderNr)->setChecked(true);
        lblAlates = new QLabel(_(QStringLiteral("Alates nr:")), gbNr);
        edAlates = new QLineEdit(s.vmDokNrAlates > 0 ? QString::number(s.vmDokNrAlates) : QString(), gbNr);
        lblAlates->setBuddy(edAlates);
        nr->addWidget(rbOrderNr);
        nr->addWidget(rbNummerda);
        nr->addWidget(lblAlates);
        nr->addWidget(edAlates);
        layout->addWidget(gbNr);
        auto *name = new QFormLayout;
        lblNimi = new QLabel(_(QStringLiteral("Väljamaksedok nimi (palgaorderile):")), owner);
        edNimi = new QLineEdit(s.vmDokNimi, owner);
        name->addRow(lblNimi, edNimi);
        layout->addLayout(name);
        gbKp = new QGroupBox(_(QStringLiteral("Väljamaksmise kuupäev")), owner);
        auto *kp = new QHBoxLayout(gbKp);
        const char *const modes[] = { "Palgaorderi maksekuupäev", "Tänane kuupäev", "Siseta" };
        for (int i = 0; i < 3; ++i) {
            rbKp[i] = new QRadioButton(_(QString::fromUtf8(modes[i])), gbKp);
            kp->addWidget(rbKp[i]);
        }
        // The clamp keeps a stored mode outside 0 to 2 from indexing past the three buttons: a
        // mode of 5 selects button 2.
        rbKp[std::clamp(s.vmDokKpLiik, 0, 2)]->setChecked(true);
        lblKp = new QLabel(_(QStringLiteral("Kuupäev:")), gbKp);
        // The typed date is filled in only when the stored mode is 2; in the other modes the field
        // starts empty although s may still hold an earlier date.
        edKp = new QLineEdit(s.vmDokKpLiik == 2 ? dateText(s.vmDokKpMan) : QString(), gbKp);
        lblKp->setBuddy(edKp);
        kp->addWidget(lblKp);
        kp->addWidget(edKp);
        layout->addWidget(gbKp);
        for (QAbstractButton *b : { static_cast<QAbstractButton *>(cbAttr),
                 static_cast<QAbstractButton *>(rbNummerda), static_cast<QAbstractButton *>(rbKp[2]) })
            QObject::connect(b, &QAbstractButton::toggled, owner, [this] { enable(); });
        // The radio buttons and the check box were set before the connections were made, so no
        // toggle has run yet and the first enabling has to be done here.
        enable();
    }

    // The dialog's own switch, when it has one, gates these too.
    void enable(bool outer = true)
    {
        m_outer = outer;
        cbAttr->setEnabled(outer);
        // Two gates work in turn: outer and the check box decide on the groups, then the number
        // field also needs rbNummerda and the date field the third date button. With the box
        // checked and "Tänane kuupäev" chosen, the groups are enabled but the date field stays
        // grey.
        const bool on = outer && cbAttr->isChecked();
        for (QWidget *w : { static_cast<QWidget *>(gbNr), static_cast<QWidget *>(gbKp),
                 static_cast<QWidget *>(lblNimi), static_cast<QWidget *>(edNimi) })
            w->setEnabled(on);
        lblAlates->setEnabled(on && rbNummerda->isChecked());
        edAlates->setEnabled(on && rbNummerda->isChecked());
        lblKp->setEnabled(on && rbKp[2]->isChecked());
        edKp->setEnabled(on && rbKp[2]->isChecked());
    }

    // Stores the values; false with the message shown when one is missing.
    bool store(TVmDokSeaded &s)
    {
        // Empty or non-numeric text converts to 0, so the test for a start below 1 catches a
        // missing number as well as a zero or negative one.
        const int start = edAlates->text().trimmed().toInt();
        if (rbNummerda->isChecked() && start < 1) {
            ui::ShowMessage(_(QStringLiteral("Vm.dok numeratsiooni algus on vajalik")));
            return false;
        }
        const int mode = rbKp[0]->isChecked() ? 0 : rbKp[1]->isChecked() ? 1 : 2;
        QDate date;
        if (mode == 2) {
            const QString typed = edKp->text().trimmed();
            if (typed.isEmpty()) {
                ui::ShowMessage(_(QStringLiteral("Vm.dok kuupäev on vajalik")));
                return false;
            }
            // Slashes and hyphens count as dots, and the day and month may have one digit:
            // "5/3/2024" becomes "5.3.2024" and is read as 5 March 2024. A day that does not
            // exist, such as "31-2-2024", gives an invalid date and is refused, quoting the text
            // as typed.
            QString normal = typed;
            normal.replace(QLatin1Char('/'), QLatin1Char('.')).replace(QLatin1Char('-'), QLatin1Char('.'));
            date = QDate::fromString(normal, QStringLiteral("d.M.yyyy"));
            if (!date.isValid()) {
                ui::ShowMessage(_(QStringLiteral("'%1' ei ole kuupäev")).arg(typed));
                return false;
            }
        }
        // Nothing is written to s before this point, so a refused entry leaves the caller's
        // settings as they were.
        s.setVmDokAttr = cbAttr->isChecked();
        s.vmDokNrGen = rbNummerda->isChecked();
        s.vmDokNrAlates = start;
        s.vmDokKpLiik = mode;
        // In modes 0 and 1 the earlier manual date stays in s, because date is invalid here and
        // would overwrite it.
        if (mode == 2) s.vmDokKpMan = date;
        s.vmDokNimi = edNimi->text();
        return true;
    }

    QCheckBox *cbAttr;
    QGroupBox *gbNr, *gbKp;
    QRadioButton *rbOrderNr, *rbNummerda, *rbKp[3];
    QLabel *lblAlates, *lblNimi, *lblKp;
    QLineEdit *edAlates, *edNimi, *edKp;
    bool m_outer = true;
};

// The writer's format names are codes; the user reads what they are.
QString formatCaption(const QString &name)
{
    if (name == QLatin1String("ISO_XML")) return _(QStringLiteral("ISO 20022 XML-fail"));
    if (name == QLatin1String("TH6_IBAN")) return _(QStringLiteral("Tekstifail TH6 (IBAN)"));
    if (name == QLatin1String("TH5")) return _(QStringLiteral("Tekstifail TH5"));
    if (name == QLatin1String("SEB")) return _(QStringLiteral("SEB tekstifail"));
    // A format name without a caption of its own is shown as it is, so a new format still appears
    // in the list.
    return name;
}

// Only the reject button is wired here. Each caller connects accepted itself, because its handler
// checks the input first and closes the dialog only when that succeeds.
QDialogButtonBox *okJata(QDialog &dialog)
{
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *ok = buttons->addButton(_(QStringLiteral("&OK")), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(_(QStringLiteral("&Jäta")), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// A grid that asks for the width of its columns, so that its window opens
// or widens to show them within the screen.
class TVeergudeGrid : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;
    QSize sizeHint() const override
    {
        QSize hint = QTableWidget::sizeHint();
        // Adds up what the columns need on screen: with columns of 900 pixels in all, a frame of
        // 1, a hidden row header and a scroll bar of 16, the sum is 900 + 2 + 0 + 16 = 918. The
        // scroll bar is counted whether it shows or not, so that its appearance does not cover the
        // last column.
        const int columns = horizontalHeader()->length() + 2 * frameWidth()
            + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0)
            + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        hint.setWidth(qMax(hint.width(), columns));
        return hint;
    }
};

// The payment states as the buttons name them, by state.
const char *const SeisundiNimed[] = { "Maksmata", "Makse töös", "Makstud" };

// Makes an empty read-only grid where one whole row is selected at a time. The handlers rely on
// that: they take the current row number as an index into the list the grid was filled from.
QTableWidget *grid(QWidget *owner, const QStringList &captions)
{
    auto *g = new TVeergudeGrid(0, int(captions.size()), owner);
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Replaces the cell's item; the table owns the new one and deletes the old one. The row count has
// to be set before this is called, as every filling loop here does.
void put(QTableWidget *g, int row, int column, const QString &text, bool right = false)
{
    auto *item = new QTableWidgetItem(text);
    if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(row, column, item);
}

} // namespace

// Returns true only after OK with valid input. On cancel, seaded is unchanged.
bool EditVmDokSeaded(QWidget *owner, const QString &caption, TVmDokSeaded &seaded)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(caption.isEmpty() ? _(QStringLiteral("Väljamaksedokument")) : caption);
    auto *layout = new QVBoxLayout(&dialog);
    TVmDokControls controls(&dialog, layout, seaded);
    QDialogButtonBox *buttons = okJata(dialog);
    layout->addWidget(buttons);
    // When store refuses the input it has already shown its message, and the dialog stays open for
    // a correction.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (controls.store(seaded)) dialog.accept();
    });
    return dialog.exec() == QDialog::Accepted;
}

// Returns the chosen format code, or 0 when the user cancels, so 0 can never stand for a chosen
// format. On OK margi and seaded receive the choices; on cancel both stay as they were.
int EditMakseKorrExp(QWidget *owner, int bankCode, bool &margi, TVmDokSeaded &seaded)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(_(QStringLiteral("Maksekorralduste eksport")));
    auto *layout = new QVBoxLayout(&dialog);
    auto *formats = new QGroupBox(_(QStringLiteral("Maksefaili formaat")), &dialog);
    auto *formatLayout = new QVBoxLayout(formats);
    QStringList names;
    TMakseKorrExp::FillFormatList(&names, bankCode);
    // A button's id is its position in the list FillFormatList made for this bank. FormatOfChoice
    // gets that position with the same bankCode, so the order of the buttons must follow the list.
    QButtonGroup group(&dialog);
    for (int i = 0; i < names.size(); ++i) {
        auto *rb = new QRadioButton(formatCaption(names[i]), formats);
        group.addButton(rb, i);
        formatLayout->addWidget(rb);
        if (i == 0) rb->setChecked(true);
    }
    layout->addWidget(formats);
    auto *cbMargi = new QCheckBox(_(QStringLiteral("Märgi eksporditud read \"Makse töös\"")), &dialog);
    cbMargi->setChecked(margi);
    layout->addWidget(cbMargi);
    TVmDokControls controls(&dialog, layout, seaded);
    // The constructor of controls enabled them as if there were no outer switch, so the state of
    // the marking box has to be applied afterwards, and again on each toggle.
    controls.enable(margi);
    QObject::connect(cbMargi, &QCheckBox::toggled, &dialog, [&](bool on) { controls.enable(on); });
    QDialogButtonBox *buttons = okJata(dialog);
    layout->addWidget(buttons);
    int format = 0;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        format = TMakseKorrExp::FormatOfChoice(group.checkedId(), bankCode);
        // The checked id is -1 when the bank offers no formats, because the first button is
        // otherwise checked from the start. The dialog then stays open and can only be cancelled.
        if (group.checkedId() < 0 || format == 0) {
            ui::ShowMessage(_(QStringLiteral("Maksefaili formaat valimata")));
            return;
        }
        TVmDokSeaded s = seaded;
        if (!controls.store(s)) return;
        seaded = s;
        margi = cbMargi->isChecked();
        dialog.accept();
    });
    return dialog.exec() == QDialog::Accepted ? format : 0;
}

// Builds the panels from top to bottom, connects the grids and loads the data. The connections
// come after the lisa methods, which create the widgets, and the loading comes last because it
// fills every panel.
TfmTuletaMaksmised::TfmTuletaMaksmised(TdmTooPalkFirma &palk, QWidget *owner)
    : TfmMDIBaas(owner)
    , Maksmine(palk)
{
    setObjectName(QStringLiteral("fmTuletaMaksmised"));
    setWindowTitle(_(QStringLiteral("Palgaorderite summade väljamaksmine")));
    Instance = this;
    QVBoxLayout *body = ClientLayout();

    lisaFilter(body);
    lisaKokku(body);
    lisaMaksed(body);
    lisaSummad(body);
    lisaNupud(body);

    connect(grSummad, &QTableWidget::currentCellChanged, this, [this] { uuendaNupud(); });
    // A change of currency refills the banks first, since naita filters by the current bank. While
    // m_taidab is set the change comes from the code that fills the grids, which does this
    // redrawing itself.
    connect(grValuutad, &QTableWidget::currentCellChanged, this, [this] {
        if (m_taidab) return;
        naitaPangad();
        naita();
    });
    connect(grPangad, &QTableWidget::currentCellChanged, this, [this] { naita(); });
    connect(grMaksed, &QTableWidget::currentCellChanged, this, [this] { uuendaNupud(); });
    connect(cbFilt, &QCheckBox::toggled, this, [this] { naita(); });
    // An action can be null here, hence the test.
    for (QAction *a : { Trki1, Vaata1, SalvestaPDF1 })
        if (a) a->setEnabled(false);
    TaidaVaheTabel();
}

// The payment date filter.
void TfmTuletaMaksmised::lisaFilter(QVBoxLayout *body)
{
    panFilter = new QWidget(this);
    auto *filter = new QHBoxLayout(panFilter);
    filter->setContentsMargins(0, 0, 0, 0);
    filter->addWidget(new QLabel(_(QStringLiteral("Maksekuupäev:")), panFilter));
    auto *lblFilt = new QLabel(_(QStringLiteral("&Filter:")), panFilter);
    cbVordlus = new QComboBox(panFilter);
    cbVordlus->addItems({ QStringLiteral("="), QStringLiteral("<=") });
    // The position in this list carries the meaning: index 1 is "<=", which otsi reads and
    // taidaKuupaevad sets.
    cbVordlus->setCurrentIndex(1);
    lblFilt->setBuddy(cbVordlus);
    cbKuup = new QComboBox(panFilter);
    cbKuup->setToolTip(_(QStringLiteral("Maksekuupäev")));
    btOtsi = new QPushButton(_(QStringLiteral("Otsi")), panFilter);
    btOtsi->setToolTip(_(QStringLiteral("Kehtesta filtritingimused")));
    // The search button is enabled only once a combo box has changed. The starting index is set
    // before the signals are connected, so building the panel does not enable it.
    btOtsi->setEnabled(false);
    filter->addWidget(lblFilt);
    filter->addWidget(cbVordlus);
    filter->addWidget(cbKuup);
    filter->addWidget(btOtsi);
    filter->addStretch();
    body->addWidget(panFilter);
    connect(cbVordlus, &QComboBox::currentIndexChanged, this, [this] { btOtsi->setEnabled(true); });
    connect(cbKuup, &QComboBox::currentIndexChanged, this, [this] { btOtsi->setEnabled(true); });
    connect(btOtsi, &QPushButton::clicked, this, [this] { otsi(); });
}

// The totals by currency and by bank or cash desk, with the buttons that
// set a bank's payments.
void TfmTuletaMaksmised::lisaKokku(QVBoxLayout *body)
{
    panKokku = new QWidget(this);
    auto *totals = new QHBoxLayout(panKokku);
    totals->setContentsMargins(0, 0, 0, 0);
    auto *currencies = new QVBoxLayout;
    lblVal = new QLabel(_(QStringLiteral("Kokku &valuutad:")), panKokku);
    currencies->addWidget(lblVal);
    grValuutad = grid(panKokku,
        { _(QStringLiteral("Val")), _(QStringLiteral("Kokku")), _(QStringLiteral("Ülekandega")),
            _(QStringLiteral("Sulas")) });
    lblVal->setBuddy(grValuutad);
    currencies->addWidget(grValuutad);
    totals->addLayout(currencies, 1);
    auto *banks = new QVBoxLayout;
    auto *lblPank = new QLabel(_(QStringLiteral("&Pangad / kassa:")), panKokku);
    banks->addWidget(lblPank);
    grPangad = grid(panKokku,
        { _(QStringLiteral("Val")), _(QStringLiteral("Viis")), _(QStringLiteral("Pank")),
            _(QStringLiteral("Riik")), _(QStringLiteral("Kokku")) });
    lblPank->setBuddy(grPangad);
    banks->addWidget(grPangad);
    totals->addLayout(banks, 2);
    auto *bankBox = new QWidget(panKokku);
    bankBox->setObjectName(QStringLiteral("panPankNupud"));
    auto *bankBoxLayout = new QVBoxLayout(bankBox);
    bankBoxLayout->setContentsMargins(0, 0, 0, 0);
    const char *const bankHints[] = { "Märgi aktiivse panga/kassa kõik maksed \"Maksmata\"",
        "Märgi aktiivse panga/kassa kõik maksed \"Makse töös\"",
        "Märgi aktiivse panga/kassa kõik maksed \"Makstud\"" };
    const char *const bankCaptions[] = { "Maksmata", "Makse töös", "Makstud" };
    // The buttons are added from 2 down to 0, so "Makstud" stands on top, while the index stays
    // equal to the state the click passes on. The tooltip goes along as well and becomes the
    // caption of the settings dialog.
    for (int s = 2; s >= 0; --s) {
        btPank[s] = new QPushButton(_(QString::fromUtf8(bankCaptions[s])), bankBox);
        btPank[s]->setToolTip(_(QString::fromUtf8(bankHints[s])));
        bankBoxLayout->addWidget(btPank[s]);
        connect(btPank[s], &QPushButton::clicked, this, [this, s] { pangaSeisund(s, btPank[s]->toolTip()); });
    }
    bankBoxLayout->addStretch();
    totals->addWidget(bankBox);
    body->addWidget(panKokku, 2);
}

// The payments of the chosen bank, with the buttons of a row.
void TfmTuletaMaksmised::lisaMaksed(QVBoxLayout *body)
{
    auto *payments = new QWidget(this);
    auto *paymentsLayout = new QHBoxLayout(payments);
    paymentsLayout->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    auto *lblMaksed = new QLabel(_(QStringLiteral("Isikud / &maksed:")), payments);
    left->addWidget(lblMaksed);
    // The order of these captions is fixed by naita, which fills the columns by number from 0 to
    // 13. A column added in between shifts the numbers there.
    grMaksed = grid(payments,
        { _(QStringLiteral("Val")), _(QStringLiteral("Viis")), _(QStringLiteral("Pank")),
            _(QStringLiteral("Isik")), _(QStringLiteral("Maksekuupäev")), _(QStringLiteral("Välja maksta")),
            _(QStringLiteral("Pangakonto")), _(QStringLiteral("Konto omanik")),
            _(QStringLiteral("Makse seisund")), _(QStringLiteral("Meie pangakonto")),
            _(QStringLiteral("Makse selgitus")), _(QStringLiteral("Vm.dok nr")),
            _(QStringLiteral("Vm.dok nimi")), _(QStringLiteral("Vm.dok kuupäev")) });
    lblMaksed->setBuddy(grMaksed);
    left->addWidget(grMaksed);
    cbFilt = new QCheckBox(_(QStringLiteral("Näita valitud panga/kassa kaupa")), payments);
    cbFilt->setChecked(true);
    left->addWidget(cbFilt);
    paymentsLayout->addLayout(left, 1);
    const char *const rowHints[] = { "Märgi aktiivne rida \"Maksmata\"", "Märgi aktiivne rida \"Makse töös\"",
        "Märgi aktiivne rida \"Makstud\"" };
    // The row's buttons stand under its grid, which needs the whole width
    // for its fourteen columns.
    auto *rowBox = new QWidget(payments);
    rowBox->setObjectName(QStringLiteral("panReaNupud"));
    auto *rowBoxLayout = new QHBoxLayout(rowBox);
    rowBoxLayout->setContentsMargins(0, 0, 0, 0);
    for (int s = 2; s >= 0; --s) {
        btRida[s] = new QPushButton(_(QString::fromUtf8(SeisundiNimed[s])), rowBox);
        btRida[s]->setToolTip(_(QString::fromUtf8(rowHints[s])));
        rowBoxLayout->addWidget(btRida[s]);
        connect(btRida[s], &QPushButton::clicked, this, [this, s] { reaSeisund(s, btRida[s]->toolTip()); });
    }
    btValiKonto = new QPushButton(_(QStringLiteral("Isiku konto")), rowBox);
    btValiKonto->setToolTip(_(QStringLiteral("Vali isiku palgakonto, millele makstakse")));
    rowBoxLayout->addWidget(btValiKonto);
    connect(btValiKonto, &QPushButton::clicked, this, [this] { valiKonto(); });
    auto *btIsik = new QPushButton(_(QStringLiteral("Isik")), rowBox);
    btIsik->setToolTip(_(QStringLiteral("Ava isikukaart")));
    rowBoxLayout->addWidget(btIsik);
    // The row is looked up at the moment of the click, and through aktiivneRida, because a grid
    // row is not the payment's index while the bank filter is on. The callback is tested since it
    // may not have been set.
    connect(btIsik, &QPushButton::clicked, this, [this] {
        const int r = aktiivneRida();
        if (r >= 0 && AvaIsikuKaart)
            AvaIsikuKaart(Maksmine.Maksed[r].isikId, Maksmine.Maksed[r].isikVersioon);
    });
    auto *btOrder = new QPushButton(_(QStringLiteral("Palgaord")), rowBox);
    btOrder->setToolTip(_(QStringLiteral("Ava palgaorder")));
    rowBoxLayout->addWidget(btOrder);
    connect(btOrder, &QPushButton::clicked, this, [this] {
        const int r = aktiivneRida();
        if (r >= 0 && AvaPalgaOrder) AvaPalgaOrder(Maksmine.Maksed[r].headId, Maksmine.Maksed[r].versioon);
    });
    rowBoxLayout->addStretch();
    // The check box is already in the layout, so inserting at its index puts the buttons between
    // the grid and the box.
    left->insertWidget(left->indexOf(cbFilt), rowBox);
    body->addWidget(payments, 3);
}

// The sums by our account, with the buttons of a sum's payments and the
// export.
void TfmTuletaMaksmised::lisaSummad(QVBoxLayout *body)
{
    const char *const sumHints[] = { "Märgi aktiivse kokku-rea kõik maksed \"Maksmata\"",
        "Märgi aktiivse kokku-rea kõik maksed \"Makse töös\"",
        "Märgi aktiivse kokku-rea kõik maksed \"Makstud\"" };
    auto *sums = new QWidget(this);
    auto *sumsLayout = new QHBoxLayout(sums);
    sumsLayout->setContentsMargins(0, 0, 0, 0);
    auto *sumsLeft = new QVBoxLayout;
    lblKokku = new QLabel(_(QStringLiteral("Summad kokku:")), sums);
    sumsLeft->addWidget(lblKokku);
    // naitaSummad fills these columns by number; the last three are the sums by state, in the
    // order of the states 0, 1 and 2.
    grSummad = grid(sums,
        { _(QStringLiteral("Meie pangakonto / kassa")), _(QStringLiteral("Val")),
            _(QStringLiteral("Pole makstud")), _(QStringLiteral("Makse töös")),
            _(QStringLiteral("Makstud")) });
    lblKokku->setBuddy(grSummad);
    sumsLeft->addWidget(grSummad);
    auto *own = new QHBoxLayout;
    auto *lblOma = new QLabel(_(QStringLiteral("Meie pangakonto:")), sums);
    cbOmaKonto = new QComboBox(sums);
    lblOma->setBuddy(cbOmaKonto);
    auto *btOma = new QPushButton(_(QStringLiteral("Määra")), sums);
    btOma->setToolTip(_(QStringLiteral("Määra aktiivse kokku-rea maksetele meie pangakonto")));
    connect(btOma, &QPushButton::clicked, this, [this] { maaraOmaKonto(); });
    own->addWidget(lblOma);
    own->addWidget(cbOmaKonto, 1);
    own->addWidget(btOma);
    sumsLeft->addLayout(own);
    sumsLayout->addLayout(sumsLeft, 1);
    auto *sumBox = new QWidget(sums);
    sumBox->setObjectName(QStringLiteral("panKokkuNupud"));
    auto *sumBoxLayout = new QVBoxLayout(sumBox);
    sumBoxLayout->setContentsMargins(0, 0, 0, 0);
    // Each click passes its state and tooltip to kokkuSeisund, which applies them to all payments
    // of the current sum row. uuendaNupud enables the buttons by the same index.
    for (int s = 2; s >= 0; --s) {
        btKokku[s] = new QPushButton(_(QString::fromUtf8(SeisundiNimed[s])), sumBox);
        btKokku[s]->setToolTip(_(QString::fromUtf8(sumHints[s])));
        sumBoxLayout->addWidget(btKokku[s]);
        connect(
            btKokku[s], &QPushButton::clicked, this, [this, s] { kokkuSeisund(s, btKokku[s]->toolTip()); });
    }
    btExp = new QPushButton(_(QStringLiteral("Maksekorr.")), sumBox);
    btExp->setToolTip(_(QStringLiteral("Ekspordi maksekorraldused")));
    sumBoxLayout->addWidget(btExp);
    connect(btExp, &QPushButton::clicked, this, [this] { ekspordi(); });
    sumBoxLayout->addStretch();
    sumsLayout->addWidget(sumBox);
    body->addWidget(sums, 2);
}

void TfmTuletaMaksmised::lisaNupud(QVBoxLayout *body)
{
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    btKinnita = new QPushButton(_(QStringLiteral("&Kinnita")), this);
    auto *btLoobu = new QPushButton(_(QStringLiteral("&Loobu")), this);
    bottom->addWidget(btKinnita);
    bottom->addWidget(btLoobu);
    body->addLayout(bottom);
    connect(btKinnita, &QPushButton::clicked, this, [this] { kinnita(); });
    connect(btLoobu, &QPushButton::clicked, this, [this] { FrameWindow()->close(); });
}

TfmTuletaMaksmised::~TfmTuletaMaksmised()
{
    // A later window may have taken over the pointer, and then it must stay.
    if (Instance == this) Instance = nullptr;
}

// Reloads the payments under the current date filter and redraws the whole window. The order
// matters: the currency row must be chosen before the banks are filled, and the bank row before
// naita lists the payments.
void TfmTuletaMaksmised::TaidaVaheTabel()
{
    TMyHourGlass wait;
    Maksmine.Taida(m_filtKuup, m_filtKuniKaasa);
    cbOmaKonto->clear();
    for (const TOmaPangakonto &k : Maksmine.OmadKontod)
        cbOmaKonto->addItem(k.nimi, k.pkontoId);
    // The flag is a plain bool, not a counter, and naitaPangad, naitaSummad and taidaKuupaevad
    // each clear it at their end. A filling section must therefore be closed before one of them is
    // called, as is done here before naitaPangad.
    m_taidab = true;
    m_valuutad = Maksmine.Valuutad();
    grValuutad->setRowCount(int(m_valuutad.size()));
    for (int i = 0; i < m_valuutad.size(); ++i) {
        const TValuutaSumma &v = m_valuutad[i];
        put(grValuutad, i, 0, v.valKood);
        put(grValuutad, i, 1, money(v.valjaMaksta), true);
        put(grValuutad, i, 2, money(v.ylekandega), true);
        put(grValuutad, i, 3, money(v.sulas), true);
    }
    // Row -1 means no current cell. Row 0 is chosen even if the grid gets hidden below, since
    // naitaPangad reads its currency from the current row.
    grValuutad->setCurrentCell(m_valuutad.isEmpty() ? -1 : 0, 0);
    m_taidab = false;
    naitaPangad();
    // The totals only tell something with more than one currency or bank.
    grValuutad->setVisible(m_valuutad.size() > 1);
    // isVisibleTo tells whether the grid would show if panKokku did. Plain isVisible would be
    // false in the constructor, where the window is not on screen yet.
    lblVal->setVisible(grValuutad->isVisibleTo(panKokku));
    // Without the currencies the banks take their room.
    if (auto *totals = qobject_cast<QHBoxLayout *>(panKokku->layout()))
        totals->setStretch(0, grValuutad->isVisibleTo(panKokku) ? 1 : 0);
    // With one currency and two banks the panel shows with the banks alone; with one currency and
    // one bank it is hidden altogether. The hidden grids keep their current rows, so the filter in
    // naita still has its bank.
    panKokku->setVisible(m_valuutad.size() > 1 || Maksmine.Pangad().size() > 1);
    naitaSummad();
    grSummad->setCurrentCell(m_summad.isEmpty() ? -1 : 0, 0);
    taidaKuupaevad();
    naita();
}

// Fills the bank grid with the totals of the current currency and goes to its first row. It does
// not redraw the payments: the row change it causes is ignored under m_taidab, so the callers run
// naita afterwards.
void TfmTuletaMaksmised::naitaPangad()
{
    const int c = grValuutad->currentRow();
    const QString currency = c >= 0 && c < m_valuutad.size() ? m_valuutad[c].valKood : QString();
    m_taidab = true;
    // m_pangad is rebuilt in grid order, so that a row number indexes it directly. Pointers
    // obtained from aktiivnePank are no longer valid after this.
    m_pangad.clear();
    for (const TPangaSumma &b : Maksmine.Pangad())
        if (b.valKood == currency) m_pangad << b;
    grPangad->setRowCount(int(m_pangad.size()));
    for (int i = 0; i < m_pangad.size(); ++i) {
        const TPangaSumma &b = m_pangad[i];
        put(grPangad, i, 0, b.valKood);
        put(grPangad, i, 1, YlekSulasText(b.ylekSulas));
        // Bank and country apply to transfers only, where ylekSulas is 0; a cash row leaves both
        // blank.
        put(grPangad, i, 2, b.ylekSulas == 0 ? b.pangaNimi : QString());
        put(grPangad, i, 3, b.ylekSulas == 0 ? b.pangaRiik : QString());
        put(grPangad, i, 4, money(b.valjaMaksta), true);
    }
    grPangad->setCurrentCell(m_pangad.isEmpty() ? -1 : 0, 0);
    m_taidab = false;
}

// Rebuilds the date list from the loaded payments and sets both combo boxes to the filter in
// force. otsi also uses it to undo a choice the user did not go through with.
void TfmTuletaMaksmised::taidaKuupaevad()
{
    m_taidab = true;
    QList<QDate> days = Maksmine.MakseKuupaevad();
    // The filter date may belong to no loaded payment: with "<=" 15 March and payments dated 10
    // March only, the 15th would be missing from the list and findData could not select it.
    if (m_filtKuup && !days.contains(*m_filtKuup)) days << *m_filtKuup;
    std::sort(days.begin(), days.end());
    // Without the blockers, clearing and filling the boxes would run their change handlers, which
    // enable the search button.
    const QSignalBlocker block(cbKuup);
    const QSignalBlocker block2(cbVordlus);
    cbKuup->clear();
    // The entry for all dates carries an invalid QDate, which otsi turns into an empty filter.
    cbKuup->addItem(_(QStringLiteral("(kõik)")), QDate());
    for (const QDate &d : days)
        cbKuup->addItem(dateText(d), d);
    cbKuup->setCurrentIndex(m_filtKuup ? cbKuup->findData(*m_filtKuup) : 0);
    cbVordlus->setCurrentIndex(m_filtKuniKaasa ? 1 : 0);
    // A count of 1 means only the entry for all dates, so there is nothing to filter by.
    panFilter->setVisible(cbKuup->count() > 1);
    btOtsi->setEnabled(false);
    m_taidab = false;
}

// Applies the chosen date filter. The filter members change only after the user has agreed to drop
// unconfirmed changes, because reloading starts from the stored orders' filter anew.
void TfmTuletaMaksmised::otsi()
{
    const QDate chosen = cbKuup->currentData().toDate();
    const std::optional<QDate> day = chosen.isValid() ? std::optional<QDate>(chosen) : std::nullopt;
    const bool upTo = cbVordlus->currentIndex() == 1;
    // The user may have changed a box and set it back. The filter is then the same as before, so
    // neither a question nor a reload is needed.
    if (day == m_filtKuup && upTo == m_filtKuniKaasa) {
        btOtsi->setEnabled(false);
        return;
    }
    if (MuudatusteKontroll(true, false)) {
        m_filtKuup = day;
        m_filtKuniKaasa = upTo;
        TaidaVaheTabel();
    } else {
        // The user kept the changes, so the boxes go back to the filter that the shown payments
        // were loaded with.
        taidaKuupaevad();
    }
    btOtsi->setEnabled(false);
}

// Gives a pointer into m_pangad, or null without a current row. It is valid only until naitaPangad
// refills the list.
const TPangaSumma *TfmTuletaMaksmised::aktiivnePank() const
{
    const int r = grPangad->currentRow();
    return r >= 0 && r < m_pangad.size() ? &m_pangad[r] : nullptr;
}

// Sets the state of all payments of the current bank or cash desk. Marking as unpaid is done at
// once; the other states first ask for the payout-document settings, and cancelling that dialog
// leaves every payment as it was.
void TfmTuletaMaksmised::pangaSeisund(int seisund, const QString &vihje)
{
    const TPangaSumma *bank = aktiivnePank();
    if (!bank) return;
    const QList<int> rows = Maksmine.PangaRead(*bank);
    if (seisund != MakseMaksmata) {
        // Cash and transfers keep separate settings in Maksmine. The dialog edits the chosen one
        // by reference, so what is accepted here is offered again next time.
        TVmDokSeaded &set = bank->ylekSulas != 0 ? Maksmine.Sularaha : Maksmine.Ylekanne;
        if (!EditVmDokSeaded(this, vihje, set)) return;
        // The document attributes are written only when the user asked for them; the state is set
        // below either way.
        if (set.setVmDokAttr)
            Maksmine.SeaVmDokAttrKoigile(rows, set, set.vmDokNrAlates, true, false, -1, set.vmDokNimi);
    }
    QString teade;
    Maksmine.SeaSeisund(rows, seisund, false, teade);
    if (!teade.isEmpty()) ui::ShowMessage(teade);
    naitaSummad();
    naita();
}

// Recomputes the sums by our account and refreshes the confirm button from OnMuudetud. m_summad is
// replaced, so a pointer from aktiivneSumma must not be used after this call.
void TfmTuletaMaksmised::naitaSummad()
{
    const int current = grSummad->currentRow();
    m_taidab = true;
    m_summad = Maksmine.Summad();
    grSummad->setRowCount(int(m_summad.size()));
    for (int i = 0; i < m_summad.size(); ++i) {
        const TOmaPKontoSumma &s = m_summad[i];
        put(grSummad, i, 0, s.meieKoht);
        put(grSummad, i, 1, s.valKood);
        put(grSummad, i, 2, money(s.maksmata), true);
        put(grSummad, i, 3, money(s.makseToos), true);
        put(grSummad, i, 4, money(s.makstud), true);
    }
    grSummad->resizeColumnsToContents();
    // The current row is kept by position, not by account. If the list has become shorter than
    // that position, no row is set here.
    if (current >= 0 && current < m_summad.size()) grSummad->setCurrentCell(current, 0);
    m_taidab = false;
    btKinnita->setEnabled(Maksmine.OnMuudetud());
}

// Lists the payments, those of the current bank when the box is checked and a bank is chosen,
// otherwise all of them. While m_taidab is set it does nothing, so code that fills grids has to
// call it once the flag is cleared.
void TfmTuletaMaksmised::naita()
{
    if (m_taidab) return;
    // Remembers the current payment by its index in Maksed, since its row can change. If m_read is
    // {2, 5, 7} and row 1 is current, keep is 5; when the filter is then switched off, the rows
    // run from 0 and row 5 becomes current.
    const int keep = grMaksed->currentRow() >= 0 && grMaksed->currentRow() < m_read.size()
        ? m_read[grMaksed->currentRow()]
        : -1;
    m_read.clear();
    const TPangaSumma *bank = aktiivnePank();
    if (cbFilt->isChecked() && bank)
        m_read = Maksmine.PangaRead(*bank);
    else
        for (int i = 0; i < Maksmine.Maksed.size(); ++i)
            m_read << i;
    // m_read is already rebuilt here. Shrinking the grid can move the current cell and run
    // uuendaNupud, which looks rows up in m_read.
    grMaksed->setRowCount(int(m_read.size()));
    int goTo = m_read.isEmpty() ? -1 : 0;
    for (int n = 0; n < m_read.size(); ++n) {
        const TPalgaMakse &m = Maksmine.Maksed[m_read[n]];
        const TIsikuPalgakonto *k = m.konto();
        // Inside the loop this bool hides the outer pointer of the same name: here bank means that
        // the payment is a transfer.
        const bool bank = !m.onSularaha();
        put(grMaksed, n, 0, m.valKood);
        put(grMaksed, n, 1, YlekSulasText(m.ylekSulas));
        put(grMaksed, n, 2, bank && k ? k->pangaNimi : QString());
        put(grMaksed, n, 3, m.isik);
        put(grMaksed, n, 4, dateText(m.makseKuup));
        put(grMaksed, n, 5, money(m.valjaMaksta), true);
        put(grMaksed, n, 6,
            !bank                ? QString()
                : k              ? k->naita()
                : m.mituKontot() ? _(QStringLiteral("(mitu kontot)"))
                                 : QString());
        // An account without a separate owner name shows the person's own name as its owner.
        put(grMaksed, n, 7, bank && k ? (k->omanikEri.isEmpty() ? m.isik : k->omanikEri) : QString());
        put(grMaksed, n, 8, MakseSeisundText(m.seisund));
        const TOmaPangakonto *oma = bank ? Maksmine.OmaKonto(m.pkontoId) : nullptr;
        put(grMaksed, n, 9, oma ? oma->nimi : QString());
        put(grMaksed, n, 10, m.selgitus);
        put(grMaksed, n, 11, m.vmDokNr);
        put(grMaksed, n, 12, m.vmDokNimi);
        put(grMaksed, n, 13, dateText(m.vmDokKuup));
        if (m_read[n] == keep) goTo = n;
    }
    // Every caption whole, and the texts as far as fourteen columns leave
    // room beside the buttons: a long account or explanation is cut, never
    // a caption.
    grMaksed->resizeColumnsToContents();
    // The limit of 110 applies to the contents, and the caption's width wins over it. Contents of
    // 240 under a caption of 80 give 110; contents of 40 under a caption of 130 give 130.
    for (int c = 0; c < grMaksed->columnCount(); ++c)
        grMaksed->setColumnWidth(
            c, qMax(grMaksed->horizontalHeader()->sectionSizeHint(c), qMin(grMaksed->columnWidth(c), 110)));
    ui::widenToContents(*grMaksed);
    grMaksed->setCurrentCell(goTo, 0);
    // Called directly because the grid reports no change when goTo is already the current row,
    // although the payment in that row or its state may be another one now.
    uuendaNupud();
}

// Translates the current grid row into an index in Maksmine.Maksed, or -1 for none. The upper
// bound matters while the grid is being refilled, when the current row may lie beyond m_read.
int TfmTuletaMaksmised::aktiivneRida() const
{
    const int r = grMaksed->currentRow();
    return r >= 0 && r < m_read.size() ? m_read[r] : -1;
}

const TOmaPKontoSumma *TfmTuletaMaksmised::aktiivneSumma() const
{
    const int r = grSummad->currentRow();
    return r >= 0 && r < m_summad.size() ? &m_summad[r] : nullptr;
}

// Returns the indices in Maksed of the payments behind the current sum row, and an empty list when
// no row is current.
QList<int> TfmTuletaMaksmised::summaRead() const
{
    const TOmaPKontoSumma *s = aktiivneSumma();
    return s ? Maksmine.SummaRead(*s) : QList<int>();
}

// Enables the buttons to suit the current payment and the current sum row. Without a payment state
// is -1, which disables all three row buttons; otherwise only the button of the state it already
// has is off.
void TfmTuletaMaksmised::uuendaNupud()
{
    const int r = aktiivneRida();
    const int state = r >= 0 ? Maksmine.Maksed[r].seisund : -1;
    for (int s = 0; s < 3; ++s)
        btRida[s]->setEnabled(state >= 0 && state != s);
    btValiKonto->setEnabled(r >= 0 && Maksmine.Maksed[r].kontod.size() > 1);
    const TOmaPKontoSumma *sum = aktiivneSumma();
    // A transfer needs our account before it can be put in payment or paid; cash does not. With an
    // account set, 0 unpaid, 500 in payment and 0 paid, the buttons for unpaid and paid are on,
    // while the one for in payment and the export are off.
    const bool payable = sum && (sum->ylekSulas != 0 || sum->pkontoId > 0);
    btKokku[0]->setEnabled(sum && (sum->makseToos != 0 || sum->makstud != 0));
    btKokku[1]->setEnabled(payable && (sum->maksmata != 0 || sum->makstud != 0));
    btKokku[2]->setEnabled(payable && (sum->maksmata != 0 || sum->makseToos != 0));
    btExp->setEnabled(sum && sum->ylekSulas == 0 && sum->pkontoId > 0 && sum->maksmata != 0);
}

// Sets the state of the current payment alone. Its conditions are checked before the settings
// dialog opens, so the user does not fill in a dialog for a payment that cannot go ahead.
void TfmTuletaMaksmised::reaSeisund(int seisund, const QString &vihje)
{
    const int r = aktiivneRida();
    if (r < 0) return;
    TPalgaMakse &m = Maksmine.Maksed[r];
    // These conditions concern transfers that move to another state than unpaid. The case of
    // several accounts is tested first, so that the user is told to pick one rather than that an
    // account is missing.
    if (m.seisund != seisund && !m.onSularaha() && seisund != MakseMaksmata) {
        if (m.mituKontot()) {
            ui::ShowMessage(
                _(QStringLiteral("Isikul on mitu kehtivat palgakontot, vali üks: %1")).arg(m.isik));
            return;
        }
        if (!m.konto() || m.konto()->naita().isEmpty()) {
            ui::ShowMessage(_(QStringLiteral("Isikul pangakonto määramata!")));
            return;
        }
        if (m.pkontoId <= 0) {
            ui::ShowMessage(_(QStringLiteral("Meie pangakonto määramata!")));
            return;
        }
    }
    if (seisund != MakseMaksmata) {
        TVmDokSeaded &set = m.onSularaha() ? Maksmine.Sularaha : Maksmine.Ylekanne;
        if (!EditVmDokSeaded(this, vihje, set)) return;
        if (set.setVmDokAttr)
            Maksmine.SeaVmDokAttr(r, set, set.vmDokNrAlates, true, false, -1, set.vmDokNimi);
    }
    QString teade;
    Maksmine.SeaSeisund({ r }, seisund, false, teade);
    naitaSummad();
    naita();
}

// Works as pangaSeisund does, but for the payments behind the current sum row, so the group is
// chosen by our account instead of the person's bank.
void TfmTuletaMaksmised::kokkuSeisund(int seisund, const QString &vihje)
{
    const TOmaPKontoSumma *sum = aktiivneSumma();
    if (!sum) return;
    // The rows are collected before anything changes, as setting a state alters the sums by which
    // they are found.
    const QList<int> rows = summaRead();
    if (seisund != MakseMaksmata) {
        TVmDokSeaded &set = sum->ylekSulas != 0 ? Maksmine.Sularaha : Maksmine.Ylekanne;
        if (!EditVmDokSeaded(this, vihje, set)) return;
        if (set.setVmDokAttr)
            Maksmine.SeaVmDokAttrKoigile(rows, set, set.vmDokNrAlates, true, false, -1, set.vmDokNimi);
    }
    QString teade;
    Maksmine.SeaSeisund(rows, seisund, false, teade);
    if (!teade.isEmpty()) ui::ShowMessage(teade);
    naitaSummad();
    naita();
}

// Lets the user pick which of the person's accounts receives the payment. Cancelling changes
// nothing.
void TfmTuletaMaksmised::valiKonto()
{
    const int r = aktiivneRida();
    if (r < 0) return;
    TPalgaMakse &m = Maksmine.Maksed[r];
    QStringList items;
    for (const TIsikuPalgakonto &k : m.kontod)
        items << QStringLiteral("%1, %2").arg(k.naita(), k.pangaNimi);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, _(QStringLiteral("Isiku palgakonto")),
        _(QStringLiteral("%1: konto, millele makstakse").arg(m.isik)), items, 0, false, &ok);
    if (!ok) return;
    // The list of texts was built one to one from m.kontod, so a position in it is also the
    // position of the account.
    Maksmine.ValiKonto(r, int(items.indexOf(chosen)));
    // The chosen account's bank now holds the payment.
    naitaPangad();
    naita();
}

// Assigns the account in the combo box to all payments of the current sum row. Cash rows are left
// out, and when SeaOmaPKonto returns false nothing is redrawn.
void TfmTuletaMaksmised::maaraOmaKonto()
{
    const TOmaPKontoSumma *sum = aktiivneSumma();
    if (!sum || sum->ylekSulas != 0 || cbOmaKonto->currentIndex() < 0) return;
    const int account = cbOmaKonto->currentData().toInt();
    if (!Maksmine.SeaOmaPKonto(summaRead(), account)) return;
    naitaSummad();
    // The payments now count under the assigned account, so the selection follows them to that row
    // and the buttons act on the same payments as before.
    for (int i = 0; i < m_summad.size(); ++i)
        if (m_summad[i].pkontoId == account && m_summad[i].ylekSulas == 0) grSummad->setCurrentCell(i, 0);
    naita();
}

// Exports the payments of the current sum row to a payment file. Cash is excluded, and the user
// chooses the format only after the unpaid payments have passed SeaSeisund.
void TfmTuletaMaksmised::ekspordi()
{
    const TOmaPKontoSumma *sum = aktiivneSumma();
    if (!sum || sum->ylekSulas != 0) return;
    const QList<int> rows = summaRead();
    QString teade;
    QList<int> unpaid;
    for (int i : rows)
        if (Maksmine.Maksed[i].seisund == MakseMaksmata) unpaid << i;
    // When this returns false its message is shown and the export ends before the format dialog
    // opens.
    if (!Maksmine.SeaSeisund(unpaid, MakseToos, true, teade)) {
        ui::ShowMessage(teade);
        return;
    }
    const TOmaPangakonto *own = Maksmine.OmaKonto(sum->pkontoId);
    if (!own) return;
    const int format
        = EditMakseKorrExp(this, own->pangaKood.toInt(), Maksmine.MargiMakseToos, Maksmine.Ylekanne);
    if (format == 0) return;
    // The id is copied because naitaSummad below replaces the list that sum points into.
    const int account = sum->pkontoId;
    Maksmine.EkspordiMakseKorraldused(rows, account, format, teade);
    ui::ShowMessage(teade);
    naitaSummad();
    naita();
}

// Writes the changes out and shows the errors joined into one message, so some orders can be
// written while others fail. If none was written, the window keeps its pending changes and nothing
// is reloaded.
void TfmTuletaMaksmised::kinnita()
{
    TMyHourGlass wait;
    QStringList vead;
    QList<int> heads;
    const int written = Maksmine.Kinnita(vead, &heads);
    if (!vead.isEmpty()) ui::ShowMessage(vead.join(QStringLiteral("\r\n")));
    if (written > 0) {
        TaidaVaheTabel();
        // The listener is told only after the reload, and gets the heads that Kinnita collected.
        if (OrderidMuutusid) OrderidMuutusid(heads);
    }
}

// Returns true when the caller may go on: nothing is pending, or the user agreed to lose the
// changes. With kysi false nobody is asked and pending changes give false. If a payment file was
// made, the question mentions it, and sulgemine then selects the wording for closing. No is the
// default button, so Enter keeps the changes.
bool TfmTuletaMaksmised::MuudatusteKontroll(bool kysi, bool sulgemine)
{
    if (!Maksmine.OnMuudetud()) return true;
    if (!kysi) return false;
    QString text = Maksmine.ViimaneFail.isEmpty()
        ? _(QStringLiteral("Muudatused on kinnitamata! Tühistame?"))
        : _(QStringLiteral("Väljamaksmiseks valitud orderite kohta koostati maksekorralduste fail!"))
            + QLatin1Char('\n')
            + (sulgemine ? _(QStringLiteral("Kas soovid sulgeda vormi ilma kinnitamata?"))
                         : _(QStringLiteral("Kas soovid muudatused tühistada?")));
    return QMessageBox::warning(
               this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void TfmTuletaMaksmised::closeEvent(QCloseEvent *event)
{
    if (!MuudatusteKontroll(true, true)) {
        // An ignored close event leaves the window open with its changes.
        event->ignore();
        return;
    }
    TfmMDIBaas::closeEvent(event);
}
