/*
 * Shows the properties of what is selected in the designer and sends edits back to it. Refresh
 * reads the selection, records it in m_shown as an element, a band or the report, and shows only
 * the rows that fit. A control's signal goes through applyItem, applyBand or applyReport into
 * apply, which runs the change on the designer. Two flags break the loop between these paths:
 * m_filling stops values set by Refresh from being taken for edits, and m_applying stops the
 * designer's Changed signal from refilling the panel in the middle of an edit.
 */
#include "common/designers/printdesignerprops.h"

#include "common/shell/language.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using report::FormBand;
using report::FormDefinition;
using report::FormItem;
using report::FormItemKind;

namespace
{

// The position in this table is the index in cbSysData: makeControls fills the box from it, the
// handler reads it by index and Refresh searches it backwards. A kind not listed here cannot be
// chosen, and Refresh would leave the box on its former entry.
const report::SysDataKind propSysKinds[] = { report::SysDataKind::ReportTitle, report::SysDataKind::DateTime,
    report::SysDataKind::Date, report::SysDataKind::Time, report::SysDataKind::PageNumber,
    report::SysDataKind::DetailNo, report::SysDataKind::DetailCount };

// Must keep the order of the texts added to cbShape in makeControls, since only the index links
// the two. Index 1, for example, is both "Horisontaaljoon" and HorizontalLine.
const report::ShapeKind propShapes[] = { report::ShapeKind::Rectangle, report::ShapeKind::HorizontalLine,
    report::ShapeKind::VerticalLine, report::ShapeKind::Ellipse };

// Same order as the entries of cbAlignment. Refresh does not search this table but works out 0, 1
// or 2 itself, so a change of order has to be made there as well.
const Qt::Alignment propAlignments[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };

QSpinBox *propSpin(int min, int max)
{
    auto *sp = new QSpinBox;
    sp->setRange(min, max);
    // Without keyboard tracking valueChanged waits for Enter, a step or the loss of focus. With
    // it, typing 120 would apply 1, 12 and 120 as three separate changes to the form.
    sp->setKeyboardTracking(false);
    return sp;
}

// Margins are edited in millimetres with one decimal, from 0 to 200, and the number goes to the
// form's margin fields without conversion.
QDoubleSpinBox *propMarginSpin()
{
    auto *sp = new QDoubleSpinBox;
    sp->setRange(0, 200);
    sp->setDecimals(1);
    sp->setSuffix(QStringLiteral(" mm"));
    sp->setKeyboardTracking(false);
    return sp;
}

QComboBox *propNameCombo()
{
    auto *cb = new QComboBox;
    // Editable, so that a name the designer does not list can still be typed and shown. NoInsert
    // keeps typed names from being added to the list.
    cb->setEditable(true);
    cb->setInsertPolicy(QComboBox::NoInsert);
    return cb;
}

// Replaces the list and then the text. Both steps emit currentTextChanged, so callers hold
// m_filling, or the passing values would be written into the form. The box must be an editable
// one: there setCurrentText takes a name that is not in the list, and an empty text replaces the
// first entry that addItems selects.
void propSetCombo(QComboBox *cb, const QStringList &items, const QString &text)
{
    cb->clear();
    cb->addItems(items);
    cb->setCurrentText(text);
}

} // namespace

// The controls must exist before the first Refresh, which writes to them. The designer is used
// through a plain pointer and is not owned here.
TDesignPropertyPanel::TDesignPropertyPanel(TQRepDesigner *designer, QWidget *parent)
    : QWidget(parent)
    , m_designer(designer)
{
    setObjectName(QStringLiteral("PropertyPanel"));
    build();
    connect(designer, &TQRepDesigner::SelectionChanged, this, &TDesignPropertyPanel::Refresh);
    // A change made elsewhere, such as on the page, refills the panel. A change the panel makes
    // itself does not: setText in the field being typed in would move the cursor to the end after
    // each key.
    connect(designer, &TQRepDesigner::Changed, this, [this] {
        if (!m_applying) Refresh();
    });
    Refresh();
}

// The order matters. layoutControls and the connect steps use the pointers set by makeControls,
// and the boxes get their fixed entries before any handler is connected, so the index change from
// -1 to 0 on the first entry is not taken for an edit.
void TDesignPropertyPanel::build()
{
    m_form = new QFormLayout(this);
    m_form->setContentsMargins(4, 4, 4, 4);
    lbElement = new QLabel;
    lbElement->setObjectName(QStringLiteral("lbElement"));
    m_form->addRow(lbElement);
    makeControls();
    layoutControls();
    connectItemEdits();
    connectBandAndReportEdits();
}

// Makes the controls without a parent; layoutControls puts them into the form layout, which makes
// them children of the panel and so ties their lifetime to it.
void TDesignPropertyPanel::makeControls()
{
    // Returns the plain QWidget pointer, hence the cast back to the real type at each use.
    auto name = [](QWidget *w, const char *n) {
        w->setObjectName(QLatin1String(n));
        return w;
    };
    edName = static_cast<QLineEdit *>(name(new QLineEdit, "edName"));
    edCaption = static_cast<QLineEdit *>(name(new QLineEdit, "edCaption"));
    cbDataSet = static_cast<QComboBox *>(name(propNameCombo(), "cbDataSet"));
    cbDataField = static_cast<QComboBox *>(name(propNameCombo(), "cbDataField"));
    edExpression = static_cast<QLineEdit *>(name(new QLineEdit, "edExpression"));
    edMask = static_cast<QLineEdit *>(name(new QLineEdit, "edMask"));
    cbSysData = static_cast<QComboBox *>(name(new QComboBox, "cbSysData"));
    for (report::SysDataKind k : propSysKinds)
        cbSysData->addItem(TQRepDesigner::SysDataName(k));
    edText = static_cast<QLineEdit *>(name(new QLineEdit, "edText"));
    cbShape = static_cast<QComboBox *>(name(new QComboBox, "cbShape"));
    // The order has to match propShapes.
    cbShape->addItems({ _(QStringLiteral("Ristkülik")), _(QStringLiteral("Horisontaaljoon")),
        _(QStringLiteral("Vertikaaljoon")), _(QStringLiteral("Ellips")) });
    spLeft = static_cast<QSpinBox *>(name(propSpin(0, 100000), "spLeft"));
    spTop = static_cast<QSpinBox *>(name(propSpin(0, 100000), "spTop"));
    // Width and height start at 1, so an element cannot be edited down to nothing, while positions
    // and the band height may be 0.
    spWidth = static_cast<QSpinBox *>(name(propSpin(1, 100000), "spWidth"));
    spHeight = static_cast<QSpinBox *>(name(propSpin(1, 100000), "spHeight"));
    cbAlignment = static_cast<QComboBox *>(name(new QComboBox, "cbAlignment"));
    cbAlignment->addItems(
        { _(QStringLiteral("Vasakul")), _(QStringLiteral("Keskel")), _(QStringLiteral("Paremal")) });
    spFontSize = static_cast<QDoubleSpinBox *>(name(new QDoubleSpinBox, "spFontSize"));
    spFontSize->setRange(4, 72);
    spFontSize->setDecimals(1);
    spFontSize->setKeyboardTracking(false);
    cbBold = static_cast<QCheckBox *>(name(new QCheckBox(_(QStringLiteral("Paks kiri"))), "cbBold"));
    cbAutoSize = static_cast<QCheckBox *>(
        name(new QCheckBox(_(QStringLiteral("Laius teksti järgi"))), "cbAutoSize"));
    cbAutoStretch = static_cast<QCheckBox *>(
        name(new QCheckBox(_(QStringLiteral("Mitmerealine, venib"))), "cbAutoStretch"));
    spBandHeight = static_cast<QSpinBox *>(name(propSpin(0, 100000), "spBandHeight"));
    cbBandDataSet = static_cast<QComboBox *>(name(propNameCombo(), "cbBandDataSet"));
    cbForceNewPage = static_cast<QCheckBox *>(
        name(new QCheckBox(_(QStringLiteral("Alustab uuelt lehelt"))), "cbForceNewPage"));
    edTitle = static_cast<QLineEdit *>(name(new QLineEdit, "edTitle"));
    cbReportDataSet = static_cast<QComboBox *>(name(propNameCombo(), "cbReportDataSet"));
    cbOrientation = static_cast<QComboBox *>(name(new QComboBox, "cbOrientation"));
    // Index 0 is portrait and 1 landscape; the handler and Refresh both rely on that.
    cbOrientation->addItems({ _(QStringLiteral("Püstine")), _(QStringLiteral("Rõhtne")) });
    spLeftMargin = static_cast<QDoubleSpinBox *>(name(propMarginSpin(), "spLeftMargin"));
    spRightMargin = static_cast<QDoubleSpinBox *>(name(propMarginSpin(), "spRightMargin"));
    spTopMargin = static_cast<QDoubleSpinBox *>(name(propMarginSpin(), "spTopMargin"));
    spBottomMargin = static_cast<QDoubleSpinBox *>(name(propMarginSpin(), "spBottomMargin"));
    cbFirstPageHeader = static_cast<QCheckBox *>(
        name(new QCheckBox(_(QStringLiteral("Lehe päis ka esimesel lehel"))), "cbFirstPageHeader"));
    cbLastPageFooter = static_cast<QCheckBox *>(
        name(new QCheckBox(_(QStringLiteral("Lehe jalus ka viimasel lehel"))), "cbLastPageFooter"));
}

// The order of the calls is the order on screen. Rows for elements, bands and the report all stand
// in the one layout, and Refresh hides those that do not fit the selection.
void TDesignPropertyPanel::layoutControls()
{
    m_form->addRow(_(QStringLiteral("Nimi:")), edName);
    m_form->addRow(_(QStringLiteral("Tekst:")), edCaption);
    m_form->addRow(_(QStringLiteral("Andmestik:")), cbDataSet);
    m_form->addRow(_(QStringLiteral("Väli:")), cbDataField);
    m_form->addRow(_(QStringLiteral("Avaldis:")), edExpression);
    m_form->addRow(_(QStringLiteral("Vorming:")), edMask);
    m_form->addRow(_(QStringLiteral("Väärtus:")), cbSysData);
    m_form->addRow(_(QStringLiteral("Eesliide:")), edText);
    m_form->addRow(_(QStringLiteral("Kujund:")), cbShape);
    m_form->addRow(_(QStringLiteral("Vasakult:")), spLeft);
    m_form->addRow(_(QStringLiteral("Ülalt:")), spTop);
    m_form->addRow(_(QStringLiteral("Laius:")), spWidth);
    m_form->addRow(_(QStringLiteral("Kõrgus:")), spHeight);
    m_form->addRow(_(QStringLiteral("Joondus:")), cbAlignment);
    m_form->addRow(_(QStringLiteral("Kirja suurus:")), spFontSize);
    m_form->addRow(cbBold);
    m_form->addRow(cbAutoSize);
    m_form->addRow(cbAutoStretch);
    m_form->addRow(_(QStringLiteral("Riba kõrgus:")), spBandHeight);
    m_form->addRow(_(QStringLiteral("Riba andmestik:")), cbBandDataSet);
    m_form->addRow(cbForceNewPage);
    m_form->addRow(_(QStringLiteral("Pealkiri:")), edTitle);
    m_form->addRow(_(QStringLiteral("Kirjete andmestik:")), cbReportDataSet);
    m_form->addRow(_(QStringLiteral("Paigutus:")), cbOrientation);
    m_form->addRow(_(QStringLiteral("Vasak veeris:")), spLeftMargin);
    m_form->addRow(_(QStringLiteral("Parem veeris:")), spRightMargin);
    m_form->addRow(_(QStringLiteral("Ülemine veeris:")), spTopMargin);
    m_form->addRow(_(QStringLiteral("Alumine veeris:")), spBottomMargin);
    m_form->addRow(cbFirstPageHeader);
    m_form->addRow(cbLastPageFooter);
}

// An edit of an element's property changes the selected elements.
void TDesignPropertyPanel::connectItemEdits()
{
    // A name is applied when editing ends and not key by key, so half-typed names never reach the
    // designer. The text is copied first because a Refresh during the edit would overwrite the
    // field. With the report shown, neither branch applies.
    connect(edName, &QLineEdit::editingFinished, this, [this] {
        const QString text = edName->text();
        apply([&] {
            if (m_shown.IsItem())
                m_designer->RenameItem(m_shown, text);
            else if (m_shown.IsBand())
                m_designer->RenameBand(m_shown.Band, text);
        });
    });
    // textEdited comes only from the user's typing and not from setText, and it comes with each
    // key, so the page follows the text as it is typed.
    connect(edCaption, &QLineEdit::textEdited, this,
        [this](const QString &t) { applyItem([t](FormItem &i) { i.Caption = t; }); });
    connect(cbDataSet, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        // applyItem would ignore the call by itself, but the refill of the field list below has to
        // be skipped too: Refresh does that on its own.
        if (m_filling) return;
        applyItem([t](FormItem &i) { i.DataSet = t.trimmed().toUpper(); });
        const bool was = m_filling;
        // Refilling cbDataField clears it, which emits an empty text. Without the flag that would
        // erase the element's DataField. The field name is saved and put back, so it survives a
        // change of dataset even when the new dataset does not list it.
        m_filling = true;
        const QString field = cbDataField->currentText();
        fillFieldNames(t);
        cbDataField->setCurrentText(field);
        m_filling = was;
    });
    connect(cbDataField, &QComboBox::currentTextChanged, this,
        [this](const QString &t) { applyItem([t](FormItem &i) { i.DataField = t.trimmed().toUpper(); }); });
    connect(edExpression, &QLineEdit::textEdited, this,
        [this](const QString &t) { applyItem([t](FormItem &i) { i.Expression = t; }); });
    connect(edMask, &QLineEdit::textEdited, this,
        [this](const QString &t) { applyItem([t](FormItem &i) { i.Mask = t; }); });
    connect(cbSysData, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when the box has no current entry, which would read in front of the
        // table. The shape and alignment handlers check for the same reason.
        if (index >= 0) applyItem([index](FormItem &i) { i.Data = propSysKinds[index]; });
    });
    connect(edText, &QLineEdit::textEdited, this,
        [this](const QString &t) { applyItem([t](FormItem &i) { i.Text = t; }); });
    connect(cbShape, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) applyItem([index](FormItem &i) { i.Shape = propShapes[index]; });
    });
    connect(spLeft, &QSpinBox::valueChanged, this,
        [this](int v) { applyItem([v](FormItem &i) { i.Left = v; }); });
    connect(
        spTop, &QSpinBox::valueChanged, this, [this](int v) { applyItem([v](FormItem &i) { i.Top = v; }); });
    // A width set by hand turns AutoSize off, since the two settings both claim the width.
    connect(spWidth, &QSpinBox::valueChanged, this, [this](int v) {
        applyItem([v](FormItem &i) {
            i.Width = v;
            i.AutoSize = false;
        });
    });
    connect(spHeight, &QSpinBox::valueChanged, this,
        [this](int v) { applyItem([v](FormItem &i) { i.Height = v; }); });
    connect(cbAlignment, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) applyItem([index](FormItem &i) { i.Alignment = propAlignments[index]; });
    });
    // Shared by the size and bold controls, and it writes both values. An element without a font
    // of its own starts from a copy of the report's font, keeping whatever else that font holds.
    // With a report font of 10 points, ticking bold gives the element its own bold 10 point font,
    // and from then on the report's font no longer applies to it.
    auto fontChange = [this] {
        const double size = spFontSize->value();
        const bool bold = cbBold->isChecked();
        const report::FormFont base = m_designer->Form().Font;
        applyItem([size, bold, base](FormItem &i) {
            report::FormFont f = i.Font ? *i.Font : base;
            f.PointSize = size;
            f.Bold = bold;
            i.Font = f;
        });
    };
    connect(spFontSize, &QDoubleSpinBox::valueChanged, this, fontChange);
    connect(cbBold, &QCheckBox::toggled, this, fontChange);
    connect(cbAutoSize, &QCheckBox::toggled, this,
        [this](bool on) { applyItem([on](FormItem &i) { i.AutoSize = on; }); });
    connect(cbAutoStretch, &QCheckBox::toggled, this,
        [this](bool on) { applyItem([on](FormItem &i) { i.AutoStretch = on; }); });
}

// These handlers work like the element ones, but each goes through applyBand or applyReport, which
// drop the edit when something else is shown. Dataset names are trimmed and stored in upper case,
// so " klient " becomes "KLIENT".
void TDesignPropertyPanel::connectBandAndReportEdits()
{
    connect(spBandHeight, &QSpinBox::valueChanged, this,
        [this](int v) { applyBand([v](FormBand &b) { b.Height = v; }); });
    connect(cbBandDataSet, &QComboBox::currentTextChanged, this,
        [this](const QString &t) { applyBand([t](FormBand &b) { b.DataSet = t.trimmed().toUpper(); }); });
    connect(cbForceNewPage, &QCheckBox::toggled, this,
        [this](bool on) { applyBand([on](FormBand &b) { b.ForceNewPage = on; }); });

    connect(edTitle, &QLineEdit::textEdited, this,
        [this](const QString &t) { applyReport([t](FormDefinition &f) { f.ReportTitle = t; }); });
    connect(cbReportDataSet, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        applyReport([t](FormDefinition &f) { f.DataSet = t.trimmed().toUpper(); });
    });
    connect(cbOrientation, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        applyReport([index](FormDefinition &f) {
            f.Orientation = index == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
        });
    });
    connect(spLeftMargin, &QDoubleSpinBox::valueChanged, this,
        [this](double v) { applyReport([v](FormDefinition &f) { f.LeftMargin = v; }); });
    connect(spRightMargin, &QDoubleSpinBox::valueChanged, this,
        [this](double v) { applyReport([v](FormDefinition &f) { f.RightMargin = v; }); });
    connect(spTopMargin, &QDoubleSpinBox::valueChanged, this,
        [this](double v) { applyReport([v](FormDefinition &f) { f.TopMargin = v; }); });
    connect(spBottomMargin, &QDoubleSpinBox::valueChanged, this,
        [this](double v) { applyReport([v](FormDefinition &f) { f.BottomMargin = v; }); });
    connect(cbFirstPageHeader, &QCheckBox::toggled, this,
        [this](bool on) { applyReport([on](FormDefinition &f) { f.Options.FirstPageHeader = on; }); });
    connect(cbLastPageFooter, &QCheckBox::toggled, this,
        [this](bool on) { applyReport([on](FormDefinition &f) { f.Options.LastPageFooter = on; }); });
}

// The single gate for edits. It does nothing while the panel is being filled. If the edit throws,
// the error is shown and Refresh puts the designer's present values back into the controls, so a
// refused entry does not stay on screen.
void TDesignPropertyPanel::apply(const std::function<void()> &edit)
{
    if (m_filling) return;
    m_applying = true;
    try {
        edit();
    } catch (...) {
        // Has to be cleared on this way out as well: left true, it would make the panel ignore
        // later Changed signals.
        m_applying = false;
        ui::showCurrentException();
        Refresh();
        return;
    }
    m_applying = false;
}

// Works on m_shown, the element the controls were last filled from. The check drops an edit that
// arrives while a band or the report is shown.
void TDesignPropertyPanel::applyItem(const std::function<void(FormItem &)> &change)
{
    apply([&] {
        if (m_shown.IsItem()) m_designer->ChangeItem(m_shown, change);
    });
}

void TDesignPropertyPanel::applyBand(const std::function<void(FormBand &)> &change)
{
    apply([&] {
        if (m_shown.IsBand()) m_designer->ChangeBand(m_shown.Band, change);
    });
}

// A Band below 0 in m_shown stands for the report itself.
void TDesignPropertyPanel::applyReport(const std::function<void(FormDefinition &)> &change)
{
    apply([&] {
        if (m_shown.Band < 0) m_designer->ChangeReport(change);
    });
}

// Leaves the box with an empty text, so the caller sets the field name again afterwards. It must
// run with m_filling set, or that empty text would be written into the element.
void TDesignPropertyPanel::fillFieldNames(const QString &dataSet)
{
    QStringList fields;
    try {
        fields = m_designer->FieldNames(dataSet);
    } catch (...) {
        // A dataset that cannot be described offers no fields; any name may
        // still be typed.
    }
    propSetCombo(cbDataField, fields, QString());
}

void TDesignPropertyPanel::showRows(const QList<QWidget *> &rows, bool visible)
{
    // setRowVisible hides a row's label together with its control, and the row then takes no
    // space.
    for (QWidget *w : rows)
        m_form->setRowVisible(w, visible);
}

// Fills the controls from the designer. The former value of m_filling is restored at the end, not
// simply false, so that a call made while the panel is already being filled does not lift the flag
// too early.
void TDesignPropertyPanel::Refresh()
{
    const bool was = m_filling;
    m_filling = true;
    const QList<TDesignRef> selection = m_designer->Selection();
    const int band = m_designer->CurrentBand();
    // The first selected element wins, then the current band, then the report. Band 2 with nothing
    // selected in it gives { 2, -1 }; the default value stands for the report.
    if (!selection.isEmpty())
        m_shown = selection.first();
    else if (band >= 0)
        m_shown = { band, -1 };
    else
        m_shown = {};

    // edName is in none of the three lists because elements and bands share it; the branches below
    // show or hide it themselves.
    const QList<QWidget *> itemRows { edCaption, cbDataSet, cbDataField, edExpression, edMask, cbSysData,
        edText, cbShape, spLeft, spTop, spWidth, spHeight, cbAlignment, spFontSize, cbBold, cbAutoSize,
        cbAutoStretch };
    const QList<QWidget *> bandRows { spBandHeight, cbBandDataSet, cbForceNewPage };
    const QList<QWidget *> reportRows { edTitle, cbReportDataSet, cbOrientation, spLeftMargin, spRightMargin,
        spTopMargin, spBottomMargin, cbFirstPageHeader, cbLastPageFooter };
    // Everything is hidden first, so each branch only has to show what it needs and no row is left
    // over from the previous selection.
    showRows(itemRows, false);
    showRows(bandRows, false);
    showRows(reportRows, false);

    const FormDefinition &form = m_designer->Form();
    if (const FormItem *it = m_designer->Item(m_shown)) {
        lbElement->setText(TQRepDesigner::ItemKindName(it->Kind));
        showRows({ edName, spLeft, spTop, spWidth, spHeight }, true);
        edName->setText(it->Name);
        spLeft->setValue(it->Left);
        spTop->setValue(it->Top);
        spWidth->setValue(it->Width);
        spHeight->setValue(it->Height);
        // Only these four kinds print text, so alignment, font and the two size options are
        // offered for them alone. A shape or picture has just its name, position and size here.
        const bool text = it->Kind == FormItemKind::Label || it->Kind == FormItemKind::DBText
            || it->Kind == FormItemKind::Expression || it->Kind == FormItemKind::SysData;
        showRows({ cbAlignment, spFontSize, cbBold, cbAutoSize, cbAutoStretch }, text);
        if (text) {
            // Tests single bits because the value may carry vertical flags too: AlignRight with
            // AlignVCenter still gives 2. Anything neither right nor centred shows as left.
            cbAlignment->setCurrentIndex(
                it->Alignment & Qt::AlignRight ? 2 : (it->Alignment & Qt::AlignHCenter ? 1 : 0));
            // Without a font of its own the element shows the report's. Merely showing it does not
            // give the element a font, as m_filling holds back fontChange.
            const report::FormFont &font = it->Font ? *it->Font : form.Font;
            spFontSize->setValue(font.PointSize);
            cbBold->setChecked(font.Bold);
            cbAutoSize->setChecked(it->AutoSize);
            cbAutoStretch->setChecked(it->AutoStretch);
        }
        switch (it->Kind) {
        case FormItemKind::Label:
            showRows({ edCaption }, true);
            edCaption->setText(it->Caption);
            break;
        case FormItemKind::DBText:
            showRows({ cbDataSet, cbDataField }, true);
            propSetCombo(cbDataSet, m_designer->DataSetNames(), it->DataSet);
            // The field list is filled here explicitly, because the handler of cbDataSet returns
            // at once while m_filling is set. The field name comes last, since filling the list
            // clears it.
            fillFieldNames(it->DataSet);
            cbDataField->setCurrentText(it->DataField);
            break;
        case FormItemKind::Expression:
            showRows({ edExpression, edMask }, true);
            edExpression->setText(it->Expression);
            edMask->setText(it->Mask);
            break;
        case FormItemKind::SysData:
            showRows({ cbSysData, edText }, true);
            for (int i = 0; i < int(std::size(propSysKinds)); ++i)
                if (propSysKinds[i] == it->Data) cbSysData->setCurrentIndex(i);
            edText->setText(it->Text);
            break;
        case FormItemKind::Shape:
            showRows({ cbShape }, true);
            for (int i = 0; i < int(std::size(propShapes)); ++i)
                if (propShapes[i] == it->Shape) cbShape->setCurrentIndex(i);
            break;
        // A picture has no rows beyond the common ones.
        case FormItemKind::Picture:
            break;
        }
    } else if (const FormBand *b = m_designer->Band(m_shown.Band)) {
        lbElement->setText(TQRepDesigner::BandTypeName(b->Type));
        showRows({ edName }, true);
        showRows({ spBandHeight, cbForceNewPage }, true);
        edName->setText(b->Name);
        spBandHeight->setValue(b->Height);
        cbForceNewPage->setChecked(b->ForceNewPage);
        // Only a SubDetail band has its dataset edited here. The box is filled for other bands
        // too, but its row stays hidden.
        showRows({ cbBandDataSet }, b->Type == report::BandType::SubDetail);
        propSetCombo(cbBandDataSet, m_designer->DataSetNames(), b->DataSet);
    } else {
        lbElement->setText(_(QStringLiteral("Aruanne")));
        showRows({ edName }, false);
        showRows(reportRows, true);
        edTitle->setText(form.ReportTitle);
        // The blank first entry lets the user choose no dataset for the report.
        propSetCombo(cbReportDataSet, QStringList { QString() } + m_designer->DataSetNames(), form.DataSet);
        cbOrientation->setCurrentIndex(form.Orientation == QPageLayout::Landscape ? 1 : 0);
        spLeftMargin->setValue(form.LeftMargin);
        spRightMargin->setValue(form.RightMargin);
        spTopMargin->setValue(form.TopMargin);
        spBottomMargin->setValue(form.BottomMargin);
        cbFirstPageHeader->setChecked(form.Options.FirstPageHeader);
        cbLastPageFooter->setChecked(form.Options.LastPageFooter);
    }
    m_filling = was;
}
