#pragma once

// The designer of print forms: the layout being edited with its selection
// (TQRepDesigner) and the page on which the user sees and moves it
// (TDesignQuickReport, with its rulers). The layout is the stored print form
// itself (report::FormDefinition): what the designer shows is what is saved
// and what printing builds.

#include "platform/report/formdef.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QIODevice;
class TfmBaasPrinterData;

// An element of the layout: a band, or an item of a band (Item -1: the band).
struct TDesignRef {
    int Band = -1;
    int Item = -1;
    bool IsBand() const { return Band >= 0 && Item < 0; }
    bool IsItem() const { return Band >= 0 && Item >= 0; }
    bool operator==(const TDesignRef &) const = default;
};

// The layout being designed, the element selection and every edit of it.
// Each edit marks the layout modified and tells the views; loading and
// saving leave it unmodified.
class TQRepDesigner : public QObject
{
    Q_OBJECT
public:
    explicit TQRepDesigner(QObject *owner = nullptr);
    ~TQRepDesigner() override;

    // The module whose datasets the layout names: its datasets and fields
    // are the ones offered, and previews run over them. Not owned.
    TfmBaasPrinterData *DatabaseOwner = nullptr;

    const report::FormDefinition &Form() const { return m_form; }
    // A new layout: A4 portrait in millimetres with one detail band.
    void NewReport();

    // The program's own data written with the layout and read back with it.
    std::function<void(QStringList &userData)> OnSaveReport;
    std::function<void(const QStringList &userData)> OnLoadReport;

    // Checks the layout and writes it; a layout that could not be read back
    // raises report::FormError and writes nothing.
    QByteArray SaveToBytes();
    void SaveToStream(QIODevice &stream);
    // Reads a layout whole; one that cannot be used raises report::FormError
    // and leaves the current layout as it was.
    void LoadFromBytes(const QByteArray &bytes);
    void LoadFromStream(QIODevice &stream);

    bool Modified() const { return m_modified; }
    void SetModified(bool modified);

    // --- elements
    int BandCount() const { return int(m_form.Bands.size()); }
    const report::FormBand *Band(int band) const;
    const report::FormItem *Item(const TDesignRef &ref) const;
    // Bands in the order they print: page header, title, column header,
    // detail, sub-details with their group bands, summary, page footer, each
    // followed by its child bands.
    std::vector<int> BandsInPrintOrder() const;
    static QString BandTypeName(report::BandType type);
    static QString ItemKindName(report::FormItemKind kind);
    static QString SysDataName(report::SysDataKind kind);
    // How the item shows on the page while designing.
    QString ItemDisplayText(const report::FormItem &item) const;

    // --- selection
    QList<TDesignRef> Selection() const { return m_selection; }
    // The band new items go to: the selected band or the band of the first
    // selected item; -1 when none.
    int CurrentBand() const;
    void SelectBand(int band);
    void SelectItems(const QList<TDesignRef> &items);
    void ToggleItem(const TDesignRef &ref);
    void ClearSelection();
    bool IsSelected(const TDesignRef &ref) const;
    // Every element of the container of the selection: the items of the
    // selected band, the items beside a selected item, or every item of
    // the layout when nothing is selected.
    void SelectAllChildren();

    // --- edits
    // A band of the type after the others; a type a layout has once that is
    // there already is selected instead. A child band follows the current
    // band. Returns the band.
    int AddBand(report::BandType type);
    // An item of the kind on the current band, selected; a DBText bound to
    // the field when one is given. Raises EAppError without a band.
    TDesignRef AddItem(
        report::FormItemKind kind, const QString &dataSet = QString(), const QString &field = QString());
    // Deletes the selected items, else the selected band with the bands that
    // hang on it.
    void DeleteSelection();
    // Moves and resizes the selected items; sizes stay 1 or more, positions
    // on the band.
    void MoveSelection(int dx, int dy);
    void ResizeSelection(int dw, int dh);
    // Changes an element through a function; the change is checked against
    // the layout's rules and refused whole (EAppError) when it breaks one.
    void ChangeItem(const TDesignRef &ref, const std::function<void(report::FormItem &)> &change);
    void ChangeBand(int band, const std::function<void(report::FormBand &)> &change);
    void ChangeReport(const std::function<void(report::FormDefinition &)> &change);
    // Renames, carrying the name into the bands that refer to a band.
    void RenameBand(int band, const QString &name);
    void RenameItem(const TDesignRef &ref, const QString &name);

    // Live changes of a drag: not checked or announced one by one; the
    // view ends the drag with EndDrag, which marks the layout modified when
    // anything moved.
    void DragSetItemRect(const TDesignRef &ref, const QRect &rect);
    void DragSetBandHeight(int band, int height);
    void EndDrag(bool changed);

    // The datasets the database owner offers and the fields of one.
    QStringList DataSetNames() const;
    QStringList FieldNames(const QString &dataSet) const;

signals:
    // The layout changed (an edit, a load); the views draw it anew.
    void Changed();
    void SelectionChanged();
    void ModifiedChanged(bool modified);

private:
    void edited();
    void checkAndApply(report::FormDefinition changed);
    QString uniqueBandName(const QString &prefix) const;
    QString uniqueItemName(const QString &prefix) const;
    report::FormBand &band(int index);
    report::FormItem &item(const TDesignRef &ref);

    report::FormDefinition m_form;
    QList<TDesignRef> m_selection;
    int m_selectedBand = -1;
    bool m_modified = false;
};

// The page of the layout at a zoom: the bands stacked in print order, each
// under a caption strip, with their items. A click selects (Ctrl adds), a
// drag moves the selected items, the corner of a single selected item
// resizes it and the lower edge of a band its height; Delete deletes, the
// arrows move (Shift: resize).
class TDesignQuickReport : public QWidget
{
    Q_OBJECT
public:
    explicit TDesignQuickReport(TQRepDesigner *designer, QWidget *parent = nullptr);

    // Percent; 25 to 400.
    int Zoom() const { return m_zoom; }
    void SetZoom(int percent);
    double Scale() const { return m_zoom / 100.0; }

    // Where things are on the widget: the page's left edge and the band
    // area of a band; an invalid rect for a band not shown.
    static constexpr int PageOffset = 8;
    static constexpr int StripHeight = 16;
    static constexpr int BandGap = 4;
    QRectF BandArea(int band) const;
    QRectF ItemRect(const TDesignRef &ref) const;
    // The element under a point of the widget: an item, a band, or none.
    TDesignRef ElementAt(const QPointF &pos) const;
    // The widget x of the bands' left edge (the left margin).
    double BandLeft() const;
    // The band areas from top to bottom.
    QList<QRectF> BandAreas() const;

    QSize sizeHint() const override;

signals:
    void ZoomChanged(int percent);
    // The pointer over the page: report pixels from the band's corner.
    void PointerMoved(const QString &where);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class DragMode { None, Move, Resize, BandHeight };
    struct Geometry {
        int band;
        QRectF strip;
        QRectF area;
    };
    std::vector<Geometry> layoutBands() const;
    QFont itemFont(const report::FormItem &item, const report::FormBand &band) const;
    void paintItem(
        QPainter &p, const report::FormItem &item, const report::FormBand &band, const QRectF &r) const;
    void guarded(const std::function<void()> &action);

    TQRepDesigner *m_designer;
    int m_zoom = 100;
    DragMode m_drag = DragMode::None;
    QPointF m_dragStart;
    QList<QPair<TDesignRef, QRect>> m_dragItems;
    int m_dragBand = -1;
    int m_dragBandHeight = 0;
    bool m_dragChanged = false;
};

// A ruler in millimetres along the page of a designer view; it follows the
// view's zoom and scrolling.
class TDesignRuler : public QWidget
{
    Q_OBJECT
public:
    TDesignRuler(Qt::Orientation orientation, TDesignQuickReport *view, QWidget *parent = nullptr);
    // The view's offset under the ruler's start (the scroll position).
    void SetOffset(int offset);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    TDesignQuickReport *m_view;
    int m_offset = 0;
};
