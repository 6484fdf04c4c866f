/*
 * Keeps a print form in memory, lets it be edited, and draws it as a zoomable page with rulers.
 * Mouse and key events in the page view become calls on the designer, which changes the form and
 * emits Changed or SelectionChanged; the view answers by resizing or repainting itself from the
 * form. Elements are addressed by band index and item index, so edits that remove or add elements
 * also reset the selection. Stored geometry is in unzoomed report pixels, and the view multiplies
 * by Scale() to draw and divides by it to turn pointer distances back into edits.
 */
#include "common/designers/printdesignersurface.h"

#include "common/printdata/printerdata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/ui/uiservice.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <algorithm>
#include <map>

using report::BandType;
using report::FormBand;
using report::FormDefinition;
using report::FormItem;
using report::FormItemKind;

namespace
{

// Sort key for BandsInPrintOrder. Group headers, sub-details and group footers share rank 4 on
// purpose: with a stable sort they keep the order in which they are stored, which this function
// cannot work out from the type alone.
int printRank(BandType type)
{
    switch (type) {
    case BandType::PageHeader:
        return 0;
    case BandType::Title:
        return 1;
    case BandType::ColumnHeader:
        return 2;
    case BandType::Detail:
        return 3;
    case BandType::GroupHeader:
    case BandType::SubDetail:
    case BandType::GroupFooter:
        return 4;
    case BandType::Summary:
        return 5;
    case BandType::PageFooter:
        return 6;
    case BandType::Child:
        return 7;
    }
    return 7;
}

// Tells AddBand which types may be added only once. The types excluded here can repeat, and
// AddBand makes a new band for them each time.
bool onceInForm(BandType type)
{
    return type != BandType::SubDetail && type != BandType::GroupHeader && type != BandType::GroupFooter
        && type != BandType::Child;
}

// Header and footer of a group share one prefix, and uniqueBandName numbers across all bands, so a
// header added first as QRGroup1 is followed by a footer named QRGroup2.
QString bandPrefix(BandType type)
{
    switch (type) {
    case BandType::SubDetail:
        return QStringLiteral("QRSubDetail");
    case BandType::Child:
        return QStringLiteral("QRChildBand");
    case BandType::GroupHeader:
    case BandType::GroupFooter:
        return QStringLiteral("QRGroup");
    default:
        return QStringLiteral("QRBand");
    }
}

QString itemPrefix(FormItemKind kind)
{
    switch (kind) {
    case FormItemKind::Label:
        return QStringLiteral("QRLabel");
    case FormItemKind::DBText:
        return QStringLiteral("QRDBText");
    case FormItemKind::Expression:
        return QStringLiteral("QRExpr");
    case FormItemKind::SysData:
        return QStringLiteral("QRSysData");
    case FormItemKind::Shape:
        return QStringLiteral("QRShape");
    case FormItemKind::Picture:
        return QStringLiteral("QRImage");
    }
    return QStringLiteral("QRItem");
}

// Paper size in unzoomed report pixels. The named size is taken as portrait and swapped for
// landscape: A4 is 210 x 297 mm, so landscape gives 297 x 210 mm before the conversion.
QSizeF paperPixels(const FormDefinition &form)
{
    const QSizeF mm = QPageSize(form.PaperSize).size(QPageSize::Millimeter);
    const QSizeF page = form.Orientation == QPageLayout::Landscape ? mm.transposed() : mm;
    return { report::mmToPixels(page.width()), report::mmToPixels(page.height()) };
}

// Printable width between the side margins; A4 portrait with margins of 10 mm leaves 190 mm. The
// floor of 1 keeps the drawn width positive even when the margins use up the paper.
double bandWidthPixels(const FormDefinition &form)
{
    return qMax(1.0, paperPixels(form).width() - report::mmToPixels(form.LeftMargin + form.RightMargin));
}

} // namespace

// --- the designer -----------------------------------------------------------------

TQRepDesigner::TQRepDesigner(QObject *owner)
    : QObject(owner)
{
    // The designer starts with a usable form, so the other methods need not deal with a state
    // before the first load.
    NewReport();
}

TQRepDesigner::~TQRepDesigner() = default;

// Replaces the form by one with a single empty detail band and drops the selection, whose indexes
// belong to the old form. Unsaved changes are discarded without asking; a caller that wants to
// keep them has to check first.
void TQRepDesigner::NewReport()
{
    m_form = FormDefinition();
    FormBand detail;
    detail.Name = QStringLiteral("QRBand1");
    detail.Type = BandType::Detail;
    detail.Height = 24;
    m_form.Bands.push_back(detail);
    m_selection.clear();
    m_selectedBand = -1;
    SetModified(false);
    emit Changed();
    emit SelectionChanged();
}

// Works on a copy, so the form being edited keeps its own UserData. The copy's UserData is emptied
// first and then filled by OnSaveReport, so without a handler none is written. The form is
// validated before it is turned into bytes. The modified flag is left alone: the caller clears it
// once the bytes are stored.
QByteArray TQRepDesigner::SaveToBytes()
{
    FormDefinition form = m_form;
    form.UserData.clear();
    if (OnSaveReport) OnSaveReport(form.UserData);
    form.Validate();
    return form.Save();
}

// The bytes are built completely before the first write, so a form that fails validation leaves
// the stream untouched. A short write counts as a failure.
void TQRepDesigner::SaveToStream(QIODevice &stream)
{
    const QByteArray bytes = SaveToBytes();
    if (stream.write(bytes) != bytes.size())
        throw EAppError(_(QStringLiteral("Trükivormi kirjutamine ebaõnnestus: ")) + stream.errorString());
}

void TQRepDesigner::LoadFromBytes(const QByteArray &bytes)
{
    // Loaded into a local first: if Load throws, the current form, its selection and its modified
    // flag stay as they were.
    FormDefinition form = FormDefinition::Load(bytes);
    m_form = std::move(form);
    m_selection.clear();
    m_selectedBand = -1;
    // Runs after the new form is in place and before the signals, so a listener that reacts to
    // Changed finds the user data already handed over.
    if (OnLoadReport) OnLoadReport(m_form.UserData);
    SetModified(false);
    emit Changed();
    emit SelectionChanged();
}

void TQRepDesigner::LoadFromStream(QIODevice &stream)
{
    // Reads at most one byte over the limit. That bounds the memory used, while a stream that is
    // too long still arrives longer than MaxStreamSize and can be told from one that just fits.
    LoadFromBytes(stream.read(FormDefinition::MaxStreamSize + 1));
}

// Emits only on a real change of state, so a run of edits gives one ModifiedChanged, at the first
// of them.
void TQRepDesigner::SetModified(bool modified)
{
    if (m_modified == modified) return;
    m_modified = modified;
    emit ModifiedChanged(modified);
}

// Common end of the finished edits: the flag is set before Changed goes out, so listeners already
// see the form as modified.
void TQRepDesigner::edited()
{
    SetModified(true);
    emit Changed();
}

// Lookup that gives null for an index outside the form, -1 included. The pointer goes straight
// into the band vector, so it must not be kept across an edit that adds or removes bands.
const FormBand *TQRepDesigner::Band(int band) const
{
    return band >= 0 && band < BandCount() ? &m_form.Bands[size_t(band)] : nullptr;
}

// Gives null when either the band or the item index is out of range; a reference to a band itself,
// with item -1, therefore gives null too.
const FormItem *TQRepDesigner::Item(const TDesignRef &ref) const
{
    const FormBand *b = Band(ref.Band);
    return b && ref.Item >= 0 && ref.Item < int(b->Items.size()) ? &b->Items[size_t(ref.Item)] : nullptr;
}

// Writable counterpart of Band() for the edits: a bad index becomes an error with a message for
// the user instead of a null.
FormBand &TQRepDesigner::band(int index)
{
    if (!Band(index)) throw EAppError(_(QStringLiteral("Riba ei ole valitud")));
    return m_form.Bands[size_t(index)];
}

// Writable counterpart of Item(), throwing in the same way. The reference is valid only until the
// item or band vectors change size.
FormItem &TQRepDesigner::item(const TDesignRef &ref)
{
    if (!Item(ref)) throw EAppError(_(QStringLiteral("Element ei ole valitud")));
    return m_form.Bands[size_t(ref.Band)].Items[size_t(ref.Item)];
}

// Returns band indexes, not bands, sorted by rank with child bands placed straight after their
// parents. For stored bands 0 = detail, 1 = page header, 2 = child of band 0 the roots sort to 1,
// 0 and the result is 1, 0, 2. Every band appears exactly once, so the view can show even those
// whose parent is missing.
std::vector<int> TQRepDesigner::BandsInPrintOrder() const
{
    std::vector<int> roots;
    for (int i = 0; i < BandCount(); ++i)
        if (m_form.Bands[size_t(i)].Type != BandType::Child) roots.push_back(i);
    // The sort must be stable, since bands of equal rank have no other order than the stored one.
    std::stable_sort(roots.begin(), roots.end(), [this](int a, int b) {
        return printRank(m_form.Bands[size_t(a)].Type) < printRank(m_form.Bands[size_t(b)].Type);
    });
    std::vector<int> order;
    std::vector<bool> placed(size_t(BandCount()), false);
    for (int root : roots) {
        int current = root;
        // Follows the chain from a root to its child, then to that child's child. The placed flags
        // end the walk if the links lead back to a band already listed.
        while (current >= 0 && !placed[size_t(current)]) {
            order.push_back(current);
            placed[size_t(current)] = true;
            const QString name = m_form.Bands[size_t(current)].Name;
            current = -1;
            // Takes the first child that names this band, ignoring case. A band without a name
            // ends the chain, as an empty ParentBand would otherwise match it.
            for (int i = 0; i < BandCount() && !name.isEmpty(); ++i) {
                const FormBand &b = m_form.Bands[size_t(i)];
                if (b.Type == BandType::Child && b.ParentBand.compare(name, Qt::CaseInsensitive) == 0) {
                    current = i;
                    break;
                }
            }
        }
    }
    // Child bands that no chain reached, for example because their parent does not exist or
    // already has another child, go to the end so that they can still be selected and deleted.
    for (int i = 0; i < BandCount(); ++i)
        if (!placed[size_t(i)]) order.push_back(i);
    return order;
}

QString TQRepDesigner::BandTypeName(BandType type)
{
    switch (type) {
    case BandType::PageHeader:
        return _(QStringLiteral("Lehe päis"));
    case BandType::Title:
        return _(QStringLiteral("Tiitel"));
    case BandType::ColumnHeader:
        return _(QStringLiteral("Veergude päis"));
    case BandType::Detail:
        return _(QStringLiteral("Detail"));
    case BandType::SubDetail:
        return _(QStringLiteral("Alamdetail"));
    case BandType::GroupHeader:
        return _(QStringLiteral("Grupi päis"));
    case BandType::GroupFooter:
        return _(QStringLiteral("Grupi jalus"));
    case BandType::Summary:
        return _(QStringLiteral("Kokkuvõte"));
    case BandType::PageFooter:
        return _(QStringLiteral("Lehe jalus"));
    case BandType::Child:
        return _(QStringLiteral("Jätkuriba"));
    }
    return QString();
}

QString TQRepDesigner::ItemKindName(FormItemKind kind)
{
    switch (kind) {
    case FormItemKind::Label:
        return _(QStringLiteral("Tekst"));
    case FormItemKind::DBText:
        return _(QStringLiteral("Andmeväli"));
    case FormItemKind::Expression:
        return _(QStringLiteral("Avaldis"));
    case FormItemKind::SysData:
        return _(QStringLiteral("Süsteemiväli"));
    case FormItemKind::Shape:
        return _(QStringLiteral("Kujund"));
    case FormItemKind::Picture:
        return _(QStringLiteral("Pilt"));
    }
    return QString();
}

QString TQRepDesigner::SysDataName(report::SysDataKind kind)
{
    switch (kind) {
    case report::SysDataKind::ReportTitle:
        return _(QStringLiteral("Pealkiri"));
    case report::SysDataKind::DateTime:
        return _(QStringLiteral("Kuupäev ja kellaaeg"));
    case report::SysDataKind::Date:
        return _(QStringLiteral("Kuupäev"));
    case report::SysDataKind::Time:
        return _(QStringLiteral("Kellaaeg"));
    case report::SysDataKind::PageNumber:
        return _(QStringLiteral("Lehekülg"));
    case report::SysDataKind::DetailNo:
        return _(QStringLiteral("Rea number"));
    case report::SysDataKind::DetailCount:
        return _(QStringLiteral("Ridade arv"));
    }
    return QString();
}

// Text shown on the page in place of real data. A data field reads as DataSet.DataField, with a
// placeholder only when both parts are empty; a system field puts its name in angle brackets after
// its fixed text. Shapes and pictures give an empty string because paintItem draws them in another
// way.
QString TQRepDesigner::ItemDisplayText(const FormItem &item) const
{
    switch (item.Kind) {
    case FormItemKind::Label:
        return item.Caption;
    case FormItemKind::DBText:
        if (item.DataSet.isEmpty() && item.DataField.isEmpty()) return _(QStringLiteral("<väli>"));
        return item.DataSet + QLatin1Char('.') + item.DataField;
    case FormItemKind::Expression:
        return item.Expression.isEmpty() ? _(QStringLiteral("<avaldis>")) : item.Expression;
    case FormItemKind::SysData:
        return item.Text + QLatin1Char('<') + SysDataName(item.Data) + QLatin1Char('>');
    case FormItemKind::Shape:
    case FormItemKind::Picture:
        return QString();
    }
    return QString();
}

// --- selection

int TQRepDesigner::CurrentBand() const
{
    if (Band(m_selectedBand)) return m_selectedBand;
    if (!m_selection.isEmpty() && Band(m_selection.first().Band)) return m_selection.first().Band;
    return -1;
}

// Selecting a band drops the selected items, as the two kinds of selection exclude each other. An
// invalid index leaves nothing selected.
void TQRepDesigner::SelectBand(int band)
{
    m_selection.clear();
    m_selectedBand = Band(band) ? band : -1;
    emit SelectionChanged();
}

// Replaces the selection, skipping references that do not exist and repeated ones. Without the
// duplicate check MoveSelection would move the same item twice.
void TQRepDesigner::SelectItems(const QList<TDesignRef> &items)
{
    m_selection.clear();
    for (const TDesignRef &ref : items)
        if (Item(ref) && !m_selection.contains(ref)) m_selection.append(ref);
    m_selectedBand = -1;
    emit SelectionChanged();
}

// Adds the item at the end or takes it out, so the first item selected goes on deciding
// CurrentBand().
void TQRepDesigner::ToggleItem(const TDesignRef &ref)
{
    if (!Item(ref)) return;
    if (m_selection.contains(ref))
        m_selection.removeAll(ref);
    else
        m_selection.append(ref);
    m_selectedBand = -1;
    emit SelectionChanged();
}

void TQRepDesigner::ClearSelection()
{
    m_selection.clear();
    m_selectedBand = -1;
    emit SelectionChanged();
}

bool TQRepDesigner::IsSelected(const TDesignRef &ref) const
{
    // A band counts as selected only when it was chosen itself, not when one of its items is.
    if (ref.IsBand()) return m_selection.isEmpty() && m_selectedBand == ref.Band;
    return m_selection.contains(ref);
}

// Selects the items of the current band, or of the whole form when there is no current band. With
// items selected, the current band is that of the first one. If no items are found, the selection
// stays as it was, so a selected empty band remains selected.
void TQRepDesigner::SelectAllChildren()
{
    std::vector<int> bands;
    if (const int current = CurrentBand(); current >= 0)
        bands.push_back(current);
    else
        bands = BandsInPrintOrder();
    QList<TDesignRef> all;
    for (int b : bands)
        for (int i = 0; i < int(m_form.Bands[size_t(b)].Items.size()); ++i)
            all.append({ b, i });
    if (all.isEmpty()) return;
    SelectItems(all);
}

// --- edits

QString TQRepDesigner::uniqueBandName(const QString &prefix) const
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        bool taken = false;
        for (const FormBand &b : m_form.Bands)
            taken = taken || b.Name.compare(name, Qt::CaseInsensitive) == 0;
        if (!taken) return name;
    }
}

// Numbers items in the same way, but across the items of all bands, so that names are unique in
// the whole form and not just within a band.
QString TQRepDesigner::uniqueItemName(const QString &prefix) const
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        bool taken = false;
        for (const FormBand &b : m_form.Bands)
            for (const FormItem &i : b.Items)
                taken = taken || i.Name.compare(name, Qt::CaseInsensitive) == 0;
        if (!taken) return name;
    }
}

// Returns the index of the new band, which also becomes the selection. A type allowed once that is
// already there is selected and its index returned, without marking the form as modified.
int TQRepDesigner::AddBand(BandType type)
{
    if (onceInForm(type))
        for (int i = 0; i < BandCount(); ++i)
            if (m_form.Bands[size_t(i)].Type == type) {
                SelectBand(i);
                return i;
            }
    FormBand b;
    b.Type = type;
    b.Name = uniqueBandName(bandPrefix(type));
    b.Height = 24;
    if (type == BandType::Child) {
        // A child follows the last band of the current band's chain.
        const int current = CurrentBand();
        if (current < 0) throw EAppError(_(QStringLiteral("Vali riba, mille järel jätkuriba trükitakse")));
        QString parent = m_form.Bands[size_t(current)].Name;
        // Walks to the end of the chain, since BandsInPrintOrder follows one child per band. If
        // QRBand1 already has QRChildBand1, the new band gets QRChildBand1 as its parent; naming
        // QRBand1 again would put it outside the chain.
        for (bool found = true; found;) {
            found = false;
            for (const FormBand &other : m_form.Bands)
                if (other.Type == BandType::Child
                    && other.ParentBand.compare(parent, Qt::CaseInsensitive) == 0) {
                    parent = other.Name;
                    found = true;
                    break;
                }
        }
        b.ParentBand = parent;
    }
    // A sub-detail starts with the first data set on offer, or with none when there are no data
    // sets; it can be changed afterwards.
    if (type == BandType::SubDetail) {
        const QStringList names = DataSetNames();
        b.DataSet = names.isEmpty() ? QString() : names.first();
    }
    m_form.Bands.push_back(b);
    const int index = BandCount() - 1;
    edited();
    SelectBand(index);
    return index;
}

// Adds an item to the current band, selects it and returns its reference. The data set and field
// are used only for a data field. Throws before anything is changed when no band is current.
TDesignRef TQRepDesigner::AddItem(FormItemKind kind, const QString &dataSet, const QString &field)
{
    const int b = CurrentBand();
    if (b < 0) throw EAppError(_(QStringLiteral("Vali riba, kuhu element lisada")));
    FormBand &target = band(b);
    FormItem it;
    it.Kind = kind;
    it.Name = uniqueItemName(itemPrefix(kind));
    // A new element goes below the ones already there, so that it is seen.
    int top = 2;
    for (const FormItem &other : target.Items)
        top = qMax(top, other.Top + other.Height + 2);
    // Falls back to the top when fewer than 14 pixels are left below. In a new band of height 24,
    // an item at Top 2 with Height 14 gives top = 18, and 18 + 14 = 32 is over 24, so the next
    // item starts at 2 again.
    if (top + 14 > target.Height) top = 2;
    it.Left = 8;
    it.Top = top;
    switch (kind) {
    case FormItemKind::Label:
        it.Caption = it.Name;
        break;
    case FormItemKind::DBText:
        // Data set and field names are stored in upper case without surrounding blanks, whatever
        // form the caller gives them in.
        it.DataSet = dataSet.trimmed().toUpper();
        it.DataField = field.trimmed().toUpper();
        // A set width goes together with AutoSize off, as in ResizeSelection and DragSetItemRect.
        it.AutoSize = false;
        it.Width = 120;
        break;
    case FormItemKind::Expression:
        it.AutoSize = false;
        it.Width = 120;
        break;
    case FormItemKind::SysData:
        it.Data = report::SysDataKind::PageNumber;
        break;
    case FormItemKind::Shape:
        it.Width = 120;
        it.Height = 1;
        it.Shape = report::ShapeKind::HorizontalLine;
        break;
    case FormItemKind::Picture:
        it.Width = 64;
        it.Height = 64;
        break;
    }
    target.Items.push_back(it);
    const TDesignRef ref { b, int(target.Items.size()) - 1 };
    edited();
    SelectItems({ ref });
    return ref;
}

// Deletes the selected items, or else the selected band with the bands that depend on it. With
// nothing selected it does nothing and the form is not marked as modified.
void TQRepDesigner::DeleteSelection()
{
    if (!m_selection.isEmpty()) {
        // From the last, so the positions of the others stay.
        QList<TDesignRef> doomed = m_selection;
        // Sorts by band and then by item, both descending. Erasing items 1 and 3 of a band in the
        // order 3, 1 keeps index 1 right; the other way round, item 3 would have become item 2.
        std::sort(doomed.begin(), doomed.end(), [](const TDesignRef &a, const TDesignRef &b) {
            return a.Band != b.Band ? a.Band > b.Band : a.Item > b.Item;
        });
        // Read before the erasing, while the selection still tells the band. That band is selected
        // afterwards, so a new item can be added to it at once.
        const int current = CurrentBand();
        for (const TDesignRef &ref : doomed)
            if (Item(ref)) {
                auto &items = m_form.Bands[size_t(ref.Band)].Items;
                items.erase(items.begin() + ref.Item);
            }
        edited();
        SelectBand(current);
        return;
    }
    const int b = CurrentBand();
    if (b < 0) return;
    // The band and what hangs on it: its child bands, its group bands.
    QSet<QString> doomedNames { m_form.Bands[size_t(b)].Name.toUpper() };
    // Repeats until a pass adds no name, because a band found late in the list may doom one that
    // stands earlier. Deleting a group header with a FooterBand takes the footer, and the next
    // pass takes a child of that footer stored before it. The set only grows, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (const FormBand &other : m_form.Bands) {
            const QString name = other.Name.toUpper();
            if (doomedNames.contains(name)) {
                // Header and footer links are followed from the doomed band outwards, child links
                // from the child back to its parent.
                for (const QString &linked : { other.HeaderBand, other.FooterBand })
                    if (!linked.isEmpty() && !doomedNames.contains(linked.toUpper())) {
                        doomedNames.insert(linked.toUpper());
                        grew = true;
                    }
                continue;
            }
            if (other.Type == BandType::Child && doomedNames.contains(other.ParentBand.toUpper())) {
                doomedNames.insert(name);
                grew = true;
            }
        }
    }
    std::vector<FormBand> kept;
    for (const FormBand &other : m_form.Bands)
        if (!doomedNames.contains(other.Name.toUpper())) kept.push_back(other);
    // Bands that stay but had a doomed band as their master lose that link, so that no name is
    // left pointing to a band that is gone.
    for (FormBand &other : kept)
        if (doomedNames.contains(other.Master.toUpper())) other.Master.clear();
    m_form.Bands = std::move(kept);
    edited();
    ClearSelection();
}

// Moves the selected items by report pixels, stopping each at the left and top edge on its own.
// Items at Left 0 and 10 moved by -1 end at 0 and 9, so their spacing can change at the edge.
// There is no limit to the right or below.
void TQRepDesigner::MoveSelection(int dx, int dy)
{
    if (m_selection.isEmpty() || (dx == 0 && dy == 0)) return;
    for (const TDesignRef &ref : m_selection) {
        FormItem &it = item(ref);
        it.Left = qMax(0, it.Left + dx);
        it.Top = qMax(0, it.Top + dy);
    }
    edited();
}

void TQRepDesigner::ResizeSelection(int dw, int dh)
{
    if (m_selection.isEmpty() || (dw == 0 && dh == 0)) return;
    for (const TDesignRef &ref : m_selection) {
        FormItem &it = item(ref);
        it.Width = qMax(1, it.Width + dw);
        it.Height = qMax(1, it.Height + dh);
        // A width set by hand turns AutoSize off; a change of height alone leaves it on.
        if (dw != 0) it.AutoSize = false;
    }
    edited();
}

// Lets the callback edit a copy and stores it afterwards, so a callback that throws leaves the
// item as it was and no Changed is sent.
void TQRepDesigner::ChangeItem(const TDesignRef &ref, const std::function<void(FormItem &)> &change)
{
    FormItem changed = item(ref);
    const QString name = changed.Name;
    change(changed);
    changed.Name = name; // names change through RenameItem
    item(ref) = changed;
    edited();
}

// Works like ChangeItem, with the name and type put back after the callback. The name must go
// through RenameBand, which also updates the links of other bands, and a free change of type would
// get past the once-in-a-form rule of AddBand.
void TQRepDesigner::ChangeBand(int index, const std::function<void(FormBand &)> &change)
{
    FormBand changed = band(index);
    const QString name = changed.Name;
    const BandType type = changed.Type;
    change(changed);
    changed.Name = name;
    changed.Type = type;
    band(index) = changed;
    edited();
}

// For the settings of the report itself. Whatever the callback does to the bands or the user data
// is undone, and the result replaces the form only after it has passed validation.
void TQRepDesigner::ChangeReport(const std::function<void(FormDefinition &)> &change)
{
    FormDefinition changed = m_form;
    change(changed);
    changed.Bands = m_form.Bands;
    changed.UserData = m_form.UserData;
    // The page must leave room for the bands.
    FormDefinition pageOnly = changed;
    // Checked without bands, so a fault in some band that is still being worked on does not block
    // a change of margins or paper.
    pageOnly.Bands.clear();
    try {
        pageOnly.Validate();
    } catch (const report::FormError &e) {
        // Turned into the application's error type, the one the other edits here throw.
        throw EAppError(e.Message());
    }
    m_form = std::move(changed);
    edited();
}

// Renames a band and every link to it. The checks come before the first assignment, so a refused
// name leaves the form unchanged.
void TQRepDesigner::RenameBand(int index, const QString &newName)
{
    const QString name = newName.trimmed();
    FormBand &b = band(index);
    if (name == b.Name) return;
    if (name.isEmpty()) throw EAppError(_(QStringLiteral("Ribal peab olema nimi")));
    // The band itself is left out of the comparison, so changing only the case, as from QRBand1 to
    // qrband1, is allowed.
    for (int i = 0; i < BandCount(); ++i)
        if (i != index && m_form.Bands[size_t(i)].Name.compare(name, Qt::CaseInsensitive) == 0)
            throw EAppError(_(QStringLiteral("Nimi '%1' on juba kasutusel")).arg(name));
    // A copy, since b refers into the form and its name is overwritten below, while the links
    // still have to be compared with the old one.
    const QString old = b.Name;
    for (FormBand &other : m_form.Bands)
        for (QString *link : { &other.ParentBand, &other.Master, &other.HeaderBand, &other.FooterBand })
            if (!link->isEmpty() && link->compare(old, Qt::CaseInsensitive) == 0) *link = name;
    b.Name = name;
    edited();
}

// Same rules as RenameBand, checked against the items of all bands. No links need updating here.
void TQRepDesigner::RenameItem(const TDesignRef &ref, const QString &newName)
{
    const QString name = newName.trimmed();
    FormItem &it = item(ref);
    if (name == it.Name) return;
    if (name.isEmpty()) throw EAppError(_(QStringLiteral("Elemendil peab olema nimi")));
    for (int b = 0; b < BandCount(); ++b)
        for (int i = 0; i < int(m_form.Bands[size_t(b)].Items.size()); ++i)
            if (TDesignRef { b, i } != ref
                && m_form.Bands[size_t(b)].Items[size_t(i)].Name.compare(name, Qt::CaseInsensitive) == 0)
                throw EAppError(_(QStringLiteral("Nimi '%1' on juba kasutusel")).arg(name));
    it.Name = name;
    edited();
}

// One step of a drag: the rectangle is stored and Changed sent for repainting, but the form is not
// marked as modified until EndDrag. A plain move keeps the width and so leaves AutoSize on.
void TQRepDesigner::DragSetItemRect(const TDesignRef &ref, const QRect &rect)
{
    FormItem &it = item(ref);
    if (rect.width() != it.Width) it.AutoSize = false;
    it.Left = rect.left();
    it.Top = rect.top();
    it.Width = rect.width();
    it.Height = rect.height();
    emit Changed();
}

void TQRepDesigner::DragSetBandHeight(int index, int height)
{
    band(index).Height = qMax(0, height);
    emit Changed();
}

// Must follow the DragSet calls, as it is what marks the form as modified. A click without
// movement passes false and leaves the flag alone.
void TQRepDesigner::EndDrag(bool changed)
{
    if (changed) edited();
}

// Without a DatabaseOwner the designer still works, with empty lists of data sets and fields.
QStringList TQRepDesigner::DataSetNames() const
{
    return DatabaseOwner ? DatabaseOwner->DataSetNames() : QStringList();
}

QStringList TQRepDesigner::FieldNames(const QString &dataSet) const
{
    QStringList names;
    if (!DatabaseOwner || dataSet.trimmed().isEmpty()) return names;
    for (const db::FieldDef &def : DatabaseOwner->DataSetFields(dataSet))
        names.append(def.name);
    return names;
}

// --- the page view ------------------------------------------------------------------

TDesignQuickReport::TDesignQuickReport(TQRepDesigner *designer, QWidget *parent)
    : QWidget(parent)
    , m_designer(designer)
{
    setObjectName(QStringLiteral("QuickReport"));
    // Needed for the keys: the view takes focus by click or Tab and then gets the arrows and
    // Delete.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would come only with a button held, and PointerMoved could not
    // follow a free pointer.
    setMouseTracking(true);
    setAutoFillBackground(false);
    // Any edit may change the band heights or the paper, and with them the size of the page, so
    // the widget is resized as well as repainted. A change of selection needs a repaint only.
    connect(designer, &TQRepDesigner::Changed, this, [this] {
        updateGeometry();
        resize(sizeHint());
        update();
    });
    connect(designer, &TQRepDesigner::SelectionChanged, this, qOverload<>(&QWidget::update));
    resize(sizeHint());
}

// Zoom in percent, held between 25 and 400. An unchanged value returns early, so ZoomChanged is
// sent only for a real change; the rulers repaint on it.
void TDesignQuickReport::SetZoom(int percent)
{
    const int z = qBound(25, percent, 400);
    if (z == m_zoom) return;
    m_zoom = z;
    updateGeometry();
    resize(sizeHint());
    update();
    emit ZoomChanged(z);
}

// Left edge of the bands in widget pixels. The offset around the page is not zoomed, the margin
// is.
double TDesignQuickReport::BandLeft() const
{
    return PageOffset + report::mmToPixels(m_designer->Form().LeftMargin) * Scale();
}

// Stacks the bands in print order, each as a title strip followed by its area. Strips and gaps
// keep their size at any zoom while areas scale: a band of height 24 is 48 pixels at a scale of 2.
// Drawing, hit testing, the size hint and the vertical ruler all rest on this one layout, which is
// computed anew on each call and so follows every edit.
std::vector<TDesignQuickReport::Geometry> TDesignQuickReport::layoutBands() const
{
    std::vector<Geometry> out;
    const FormDefinition &form = m_designer->Form();
    const double s = Scale();
    const double width = bandWidthPixels(form) * s;
    double y = PageOffset;
    for (int b : m_designer->BandsInPrintOrder()) {
        Geometry g;
        g.band = b;
        g.strip = QRectF(BandLeft(), y, width, StripHeight);
        y += StripHeight;
        // A band of height 0 still gets one pixel, so its area stays a valid rectangle.
        g.area = QRectF(BandLeft(), y, width, qMax(1.0, form.Bands[size_t(b)].Height * s));
        y += g.area.height() + BandGap;
        out.push_back(g);
    }
    return out;
}

QList<QRectF> TDesignQuickReport::BandAreas() const
{
    QList<QRectF> areas;
    for (const Geometry &g : layoutBands())
        areas.append(g.area);
    return areas;
}

QRectF TDesignQuickReport::BandArea(int band) const
{
    for (const Geometry &g : layoutBands())
        if (g.band == band) return g.area;
    return QRectF();
}

// Item rectangle in widget pixels, or an empty one when the item or its band does not exist. At
// least one pixel each way remains, so thin lines do not vanish at a small zoom.
QRectF TDesignQuickReport::ItemRect(const TDesignRef &ref) const
{
    const FormItem *it = m_designer->Item(ref);
    const QRectF area = BandArea(ref.Band);
    if (!it || !area.isValid()) return QRectF();
    const double s = Scale();
    return QRectF(area.left() + it->Left * s, area.top() + it->Top * s, qMax(1.0, it->Width * s),
        qMax(1.0, it->Height * s));
}

// Finds the item under a point, else the band, else an empty reference. The band is found first,
// so an item reaching out of its band is not hit there, which agrees with the clipping in
// paintEvent.
TDesignRef TDesignQuickReport::ElementAt(const QPointF &pos) const
{
    for (const Geometry &g : layoutBands()) {
        // Three pixels below the area still belong to the band, so that its lower edge can be
        // grabbed for resizing.
        if (!g.strip.united(g.area).adjusted(0, 0, 0, 3).contains(pos)) continue;
        const FormBand &band = m_designer->Form().Bands[size_t(g.band)];
        // Backwards, because later items are drawn over earlier ones and the topmost should be
        // hit. The margin of 2 pixels makes a line one pixel high a target of 5.
        for (int i = int(band.Items.size()) - 1; i >= 0; --i)
            if (ItemRect({ g.band, i }).adjusted(-2, -2, 2, 2).contains(pos)) return { g.band, i };
        return { g.band, -1 };
    }
    return {};
}

// Wide enough for the paper, but only as high as the stacked bands need, not as high as the sheet.
QSize TDesignQuickReport::sizeHint() const
{
    const FormDefinition &form = m_designer->Form();
    double bottom = PageOffset;
    for (const Geometry &g : layoutBands())
        bottom = g.area.bottom() + BandGap;
    return QSize(int(paperPixels(form).width() * Scale()) + 2 * PageOffset, int(bottom) + PageOffset);
}

QFont TDesignQuickReport::itemFont(const FormItem &item, const FormBand &band) const
{
    // The font of the item comes first, then that of its band, then that of the report.
    const report::FormFont &ff = item.Font ? *item.Font : (band.Font ? *band.Font : m_designer->Form().Font);
    QFont f = ff.ToFont();
    // Points to report pixels, then to the zoom.
    f.setPixelSize(qMax(1, int(ff.PointSize * report::PixelsPerInch / 72.0 * Scale() + 0.5)));
    return f;
}

// Draws one item in the given rectangle. Pen, brush and font are set freely here, since save and
// restore keep them from the next item.
void TDesignQuickReport::paintItem(
    QPainter &p, const FormItem &item, const FormBand &band, const QRectF &r) const
{
    p.save();
    if (!item.Transparent) p.fillRect(r, item.BackColor);
    switch (item.Kind) {
    case FormItemKind::Shape: {
        QPen pen(item.PenColor);
        pen.setWidthF(qMax(1.0, item.PenWidth * Scale()));
        p.setPen(pen);
        // An invalid brush colour means that the shape is not filled.
        p.setBrush(item.BrushColor.isValid() ? QBrush(item.BrushColor) : Qt::NoBrush);
        switch (item.Shape) {
        case report::ShapeKind::Rectangle:
            p.drawRect(r);
            break;
        case report::ShapeKind::Ellipse:
            p.drawEllipse(r);
            break;
        // Lines run through the middle of the rectangle, so a taller or wider box shifts the line
        // but does not thicken it.
        case report::ShapeKind::HorizontalLine:
            p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
            break;
        case report::ShapeKind::VerticalLine:
            p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
            break;
        }
        break;
    }
    case FormItemKind::Picture: {
        // Data that is missing or cannot be read as an image gives a dashed box with the name of
        // the kind, so the item can still be seen and selected.
        QImage image;
        if (!item.Picture.isEmpty() && image.loadFromData(item.Picture))
            p.drawImage(r, image);
        else {
            p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
            p.drawRect(r);
            p.drawText(r, Qt::AlignCenter, TQRepDesigner::ItemKindName(item.Kind));
        }
        break;
    }
    default: {
        p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DotLine));
        p.drawRect(r);
        p.setFont(itemFont(item, band));
        // Labels, whose text prints as it stands, are black; texts that stand for data are blue.
        p.setPen(item.Kind == FormItemKind::Label ? Qt::black : QColor(0x00, 0x40, 0x90));
        const int flags
            = int(item.Alignment) | Qt::AlignTop | (item.AutoStretch && item.WordWrap ? Qt::TextWordWrap : 0);
        p.drawText(r, flags, m_designer->ItemDisplayText(item));
        break;
    }
    }
    p.restore();
}

// Paints from back to front: the page, the margin lines, the bands with their items, then the
// selection marks.
void TDesignQuickReport::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xc8, 0xc8, 0xc8));
    const FormDefinition &form = m_designer->Form();
    const double s = Scale();
    const QSize hint = sizeHint();
    // The height comes from the size hint, so the white sheet ends with the last band.
    const QRectF page(PageOffset, PageOffset, paperPixels(form).width() * s, hint.height() - 2 * PageOffset);
    p.fillRect(page, Qt::white);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DashLine));
    const double right = BandLeft() + bandWidthPixels(form) * s;
    p.drawLine(QPointF(BandLeft(), page.top()), QPointF(BandLeft(), page.bottom()));
    p.drawLine(QPointF(right, page.top()), QPointF(right, page.bottom()));

    QFont stripFont = font();
    stripFont.setPixelSize(10);
    for (const Geometry &g : layoutBands()) {
        const FormBand &band = form.Bands[size_t(g.band)];
        const bool selected = m_designer->IsSelected({ g.band, -1 });
        p.fillRect(g.strip, selected ? QColor(0xb8, 0xd0, 0xf0) : QColor(0xe6, 0xec, 0xf4));
        p.setPen(Qt::black);
        p.setFont(stripFont);
        QString title = band.Name + QStringLiteral(": ") + TQRepDesigner::BandTypeName(band.Type);
        if (band.Type == BandType::SubDetail) title += QStringLiteral(" [") + band.DataSet + QLatin1Char(']');
        if (band.Type == BandType::Detail && !form.DataSet.isEmpty())
            title += QStringLiteral(" [") + form.DataSet + QLatin1Char(']');
        p.drawText(g.strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
        p.setPen(QPen(selected ? QColor(0x20, 0x60, 0xd0) : QColor(0xa0, 0xa0, 0xa0), 1,
            selected ? Qt::SolidLine : Qt::DotLine));
        p.drawRect(g.area);
        p.save();
        // Items are cut off at the band's edge. The extra pixel keeps what is drawn right on the
        // right and bottom edge.
        p.setClipRect(g.area.adjusted(0, 0, 1, 1));
        for (int i = 0; i < int(band.Items.size()); ++i)
            paintItem(p, band.Items[size_t(i)], band, ItemRect({ g.band, i }));
        p.restore();
    }
    // The selection on top of everything.
    const QList<TDesignRef> selection = m_designer->Selection();
    // Drawn after the clipping has ended, so the corner marks of an item at the edge of its band
    // remain whole.
    for (const TDesignRef &ref : selection) {
        const QRectF r = ItemRect(ref);
        p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.setBrush(QColor(0x20, 0x60, 0xd0));
        for (const QPointF &corner : { r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight() })
            p.drawRect(QRectF(corner - QPointF(2, 2), QSizeF(4, 4)));
    }
}

// For calls from event handlers: an exception must not pass through Qt's event loop, so it is
// shown to the user here. The edit that threw is over, and the view goes on working.
void TDesignQuickReport::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (...) {
        ui::showCurrentException();
    }
}

// Sets the selection and decides what a following drag will do. The starting sizes are remembered
// here and mouseMoveEvent works from them, so this must run before any drag step.
void TDesignQuickReport::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    setFocus();
    const QPointF pos = event->position();
    m_dragStart = pos;
    m_dragChanged = false;
    m_dragItems.clear();
    m_drag = DragMode::None;
    const QList<TDesignRef> selection = m_designer->Selection();
    // The handle at the lower right corner is tested before anything else. It reaches 4 pixels out
    // of the item, further than the 2 that ElementAt allows, so a press there could otherwise fall
    // on the band or on another item. With several items selected there is no resizing by mouse.
    if (selection.size() == 1) {
        const QRectF r = ItemRect(selection.first());
        if (QRectF(r.bottomRight() - QPointF(4, 4), QSizeF(8, 8)).contains(pos)) {
            m_drag = DragMode::Resize;
            const FormItem *it = m_designer->Item(selection.first());
            m_dragItems.append({ selection.first(), QRect(it->Left, it->Top, it->Width, it->Height) });
            return;
        }
    }
    const TDesignRef ref = ElementAt(pos);
    if (ref.IsItem()) {
        // Ctrl adds or removes the item. A plain press on an item that is already selected keeps
        // the selection, so that a group can be dragged by any of its members.
        if (event->modifiers() & Qt::ControlModifier)
            m_designer->ToggleItem(ref);
        else if (!m_designer->IsSelected(ref))
            m_designer->SelectItems({ ref });
        // Collected after the selection has been updated, so exactly the items now selected will
        // move.
        for (const TDesignRef &sel : m_designer->Selection()) {
            const FormItem *it = m_designer->Item(sel);
            m_dragItems.append({ sel, QRect(it->Left, it->Top, it->Width, it->Height) });
        }
        m_drag = DragMode::Move;
    } else if (ref.IsBand()) {
        m_designer->SelectBand(ref.Band);
        const QRectF area = BandArea(ref.Band);
        // The band is selected by a press anywhere on it, but its height is dragged only from the
        // last 3 pixels of the area or just below.
        if (pos.y() >= area.bottom() - 3) {
            m_drag = DragMode::BandHeight;
            m_dragBand = ref.Band;
            m_dragBandHeight = m_designer->Band(ref.Band)->Height;
        }
    } else {
        m_designer->ClearSelection();
    }
}

void TDesignQuickReport::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    const TDesignRef under = ElementAt(pos);
    if (under.Band >= 0) {
        const QRectF area = BandArea(under.Band);
        // Position within the band in report pixels, so it can be compared with Left and Top of an
        // item. Over the title strip, which lies above the area, the second number is negative.
        emit PointerMoved(QStringLiteral("%1, %2")
                              .arg(qRound((pos.x() - area.left()) / Scale()))
                              .arg(qRound((pos.y() - area.top()) / Scale())));
    }
    if (m_drag == DragMode::None || !(event->buttons() & Qt::LeftButton)) return;
    // Measured from the press, not from the last event, so rounding errors do not add up. At a
    // scale of 2 a pointer 5 pixels to the right gives qRound(2.5) = 3.
    const int dx = qRound((pos.x() - m_dragStart.x()) / Scale());
    const int dy = qRound((pos.y() - m_dragStart.y()) / Scale());
    guarded([&] {
        switch (m_drag) {
        case DragMode::Move:
            // Each step starts from the rectangle at the press. Items pushed against the edge thus
            // get their old spacing back when the pointer returns, unlike in MoveSelection, which
            // changes the stored positions.
            for (const auto &[ref, r] : m_dragItems)
                m_designer->DragSetItemRect(
                    ref, QRect(qMax(0, r.left() + dx), qMax(0, r.top() + dy), r.width(), r.height()));
            break;
        case DragMode::Resize:
            for (const auto &[ref, r] : m_dragItems)
                m_designer->DragSetItemRect(
                    ref, QRect(r.left(), r.top(), qMax(1, r.width() + dx), qMax(1, r.height() + dy)));
            break;
        case DragMode::BandHeight:
            m_designer->DragSetBandHeight(m_dragBand, m_dragBandHeight + dy);
            break;
        case DragMode::None:
            break;
        }
    });
    // Stays set once the pointer has moved by a whole unit, even if it comes back to where it
    // started.
    m_dragChanged = m_dragChanged || dx != 0 || dy != 0;
}

void TDesignQuickReport::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == DragMode::None) return;
    // The drag is closed before EndDrag, whose signals may run other code.
    m_drag = DragMode::None;
    m_dragItems.clear();
    m_designer->EndDrag(m_dragChanged);
    m_dragChanged = false;
}

// Arrows move the selection by one report pixel whatever the zoom, and with Shift they change its
// size. Other keys go to the base class, so that the parent widget can still use them.
void TDesignQuickReport::keyPressEvent(QKeyEvent *event)
{
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Delete:
        guarded([this] { m_designer->DeleteSelection(); });
        return;
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    guarded([&] {
        if (event->modifiers() & Qt::ShiftModifier)
            m_designer->ResizeSelection(dx, dy);
        else
            m_designer->MoveSelection(dx, dy);
    });
}

// --- rulers -------------------------------------------------------------------------

TDesignRuler::TDesignRuler(Qt::Orientation orientation, TDesignQuickReport *view, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_view(view)
{
    setObjectName(
        orientation == Qt::Horizontal ? QStringLiteral("HorizontalRuler") : QStringLiteral("VerticalRuler"));
    if (orientation == Qt::Horizontal)
        setFixedHeight(20);
    else
        setFixedWidth(24);
    // Tick spacing depends on the zoom. Scrolling is not seen from here; it has to be passed in
    // through SetOffset.
    connect(view, &TDesignQuickReport::ZoomChanged, this, qOverload<>(&QWidget::update));
}

// Takes the scroll position of the page in widget pixels, which paintEvent subtracts from the
// view's coordinates.
void TDesignRuler::SetOffset(int offset)
{
    m_offset = offset;
    update();
}

QSize TDesignRuler::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(200, 20) : QSize(24, 200);
}

// The horizontal ruler counts from the left edge of the bands, so its zero is the left margin and
// not the edge of the paper. The vertical one starts again from zero at every band, since the top
// of an item is measured within its band.
void TDesignRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf2, 0xf2, 0xf2));
    p.setPen(QColor(0x60, 0x60, 0x60));
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    const double mm = report::mmToPixels(1) * m_view->Scale();
    // Millimetre ticks only where they stand apart.
    const int step = mm >= 3 ? 1 : 5;
    // n is in millimetres and the labels in centimetres: n = 20 gives a tick of 10 pixels marked
    // 2, n = 25 one of 6 and n = 23 one of 3. Ticks grow from the edge that faces the page.
    auto tick = [&](double at, int n, bool horizontal) {
        const int len = n % 10 == 0 ? 10 : (n % 5 == 0 ? 6 : 3);
        if (horizontal) {
            p.drawLine(QPointF(at, height() - len), QPointF(at, height()));
            if (n % 10 == 0) p.drawText(QPointF(at + 2, 9), QString::number(n / 10));
        } else {
            p.drawLine(QPointF(width() - len, at), QPointF(width(), at));
            if (n % 10 == 0) p.drawText(QPointF(1, at + 9), QString::number(n / 10));
        }
    };
    if (m_orientation == Qt::Horizontal) {
        const double left = m_view->BandLeft() - m_offset;
        for (int n = 0; left + n * mm <= width(); n += step)
            tick(left + n * mm, n, true);
    } else {
        for (const QRectF &area : m_view->BandAreas()) {
            const double top = area.top() - m_offset;
            for (int n = 0; n * mm <= area.height(); n += step)
                if (top + n * mm >= 0 && top + n * mm <= height()) tick(top + n * mm, n, false);
        }
    }
}
