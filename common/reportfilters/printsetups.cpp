/*
 * Builds the option controls of two print setup dialogs, one extending the other, and passes the
 * choices on to a report. Both constructors append their controls to the base's OptionsLayout, so
 * the detailed setup's boxes follow the inherited ones. Radio choices travel as plain indexes
 * through the get and set methods. The detail box drives which other boxes are enabled, both on a
 * toggle and when the dialog is shown.
 */
#include "common/reportfilters/printsetups.h"

#include "common/shell/reportbase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// The button ids are the item positions, so checkedId() is directly the index callers work with.
// The first item starts checked, which means items must not be empty. The button group belongs to
// the box, and the box to owner.
QGroupBox *radioGroup(QWidget *owner, const char *name, const QString &caption, const QStringList &items,
    QButtonGroup **buttons)
{
    auto *box = new QGroupBox(caption, owner);
    box->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(box);
    *buttons = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items.at(i), box);
        layout->addWidget(radio);
        (*buttons)->addButton(radio, i);
    }
    (*buttons)->button(0)->setChecked(true);
    return box;
}

QCheckBox *checkBox(QWidget *owner, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, owner);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// An index without a button leaves the current choice as it was: with two items, 2 changes
// nothing.
void checkIndex(QButtonGroup *buttons, int index)
{
    if (QAbstractButton *button = buttons->button(index)) button->setChecked(true);
}

} // namespace

TfmPaevarPrint::TfmPaevarPrint(QWidget *owner)
    : TfmBaasPrintSetup(owner)
{
    setObjectName(QStringLiteral("fmPaevarPrint"));
    rgTryki = radioGroup(this, "rgTryki", QStringLiteral("Trüki"),
        { QStringLiteral("Kõik"), QStringLiteral("Valitud") }, &rgTrykiButtons);
    cbInteractive = checkBox(this, "cbInteractive", QStringLiteral("Küsi puuduvad firmad"));
    cbInteractive->setVisible(false);
    OptionsLayout->addWidget(rgTryki);
    OptionsLayout->addWidget(cbInteractive);
}

int TfmPaevarPrint::TrykiIndex() const
{
    return rgTrykiButtons->checkedId();
}

void TfmPaevarPrint::SetTrykiIndex(int index)
{
    checkIndex(rgTrykiButtons, index);
}

TfmDetPrint::TfmDetPrint(QWidget *owner)
    : TfmPaevarPrint(owner)
{
    setObjectName(QStringLiteral("fmDetPrint"));
    cbDetailid = checkBox(this, "cbDetailid", QStringLiteral("Trüki detailid"));
    cbLeheVahetus = checkBox(this, "cbLeheVahetus", QStringLiteral("Sunnitud lehevahetus"));
    rgSummadeValik = radioGroup(this, "rgSummadeValik", QStringLiteral("Trüki detailidel summad"),
        { QStringLiteral("Põhivaluutas"), QStringLiteral("Valuutas") }, &rgSummadeValikButtons);
    rgSummadeValik->setVisible(false);
    cbNaitaNullised = checkBox(this, "cbNaitaNullised", QStringLiteral("Näita nullised"));
    cbNaitaNullised->setVisible(false);
    OptionsLayout->addWidget(cbDetailid);
    OptionsLayout->addWidget(cbLeheVahetus);
    OptionsLayout->addWidget(rgSummadeValik);
    OptionsLayout->addWidget(cbNaitaNullised);
    // toggled also fires when code changes the box, so a preset made by a caller updates the
    // dependent boxes too.
    connect(cbDetailid, &QCheckBox::toggled, this, &TfmDetPrint::cbDetailidClick);
}

int TfmDetPrint::SummadeValikIndex() const
{
    return rgSummadeValikButtons->checkedId();
}

void TfmDetPrint::SetSummadeValikIndex(int index)
{
    checkIndex(rgSummadeValikButtons, index);
}

// Changes just the enabled state; the checks themselves stay, so switching the details off and on
// again brings back the earlier choices.
void TfmDetPrint::cbDetailidClick()
{
    const bool details = cbDetailid->isChecked();
    cbLeheVahetus->setEnabled(details);
    rgSummadeValik->setEnabled(details);
    cbNaitaNullised->setEnabled(!details);
}

// A box never toggled since construction has sent no signal, so the dependent boxes are brought
// into line here before the dialog appears.
void TfmDetPrint::showEvent(QShowEvent *event)
{
    cbDetailidClick();
    TfmPaevarPrint::showEvent(event);
}

void TfmDetPrint::ApplyTo(TfmBaasQReport &report)
{
    CopyPrinterSettings(report.QuickRep1);
    report.SetArchivePrint(cbArhiiviRtykk->isChecked());
    // Index 1 is "Valitud": the report loses its data set and so does not run through the rows.
    // With index 0 the data set stays as the report has it.
    if (TrykiIndex() == 1) report.QuickRep1->DataSet = nullptr;
    report.ShowZeroRows = cbNaitaNullised->isChecked();
    report.SetStretchExplanations(cbSelgitusMitmelReal->isChecked());
}
