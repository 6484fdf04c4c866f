#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QDragEnterEvent;
class QDragMoveEvent;
class QDragLeaveEvent;
class QDropEvent;
class QMimeData;
class QWidget;

namespace db
{
class Field;
}

// The keys and mouse buttons held during a drag, as the handlers are given
// them.
enum TShiftFlag : unsigned {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
};
Q_DECLARE_FLAGS(TShiftState, TShiftFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

TShiftState ShiftStateOf(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons);

// --- Drag source ---------------------------------------------------------

struct TDragResult {
    bool Dropped = false; // false: cancelled (escape) or nobody took it
    Qt::DropAction Effect = Qt::IgnoreAction;
};

// The data a text drag offers: plain text, which every program reads.
QMimeData *MakeTextMimeData(const QString &text);

// Drags one text from the source widget until the left button is released
// (drop) or escape is pressed (cancel).
TDragResult MakeUnicodeTextMedium(
    QObject *source, const QString &text, Qt::DropActions okEffects = Qt::CopyAction | Qt::MoveAction);

// --- Drop targets --------------------------------------------------------

// Makes a widget take drops and hands its drag events to the virtual
// operations. A scroll area (a grid) gets its drags on the viewport, so that
// is watched too. The registration lasts until another control is set or
// the target goes; a control that goes first ends it.
class TGenericVCLDropTarget : public QObject
{
    Q_OBJECT
public:
    explicit TGenericVCLDropTarget(QObject *owner = nullptr);
    ~TGenericVCLDropTarget() override;

    QWidget *TargetControl() const { return m_control; }
    void SetDropTarget(QWidget *control);
    bool Registered() const { return m_registered; }

protected:
    virtual void DragEnter(QWidget *receiver, QDragEnterEvent *event) = 0;
    virtual void DragOver(QWidget *receiver, QDragMoveEvent *event) = 0;
    virtual void DragLeave(QDragLeaveEvent *event) = 0;
    virtual void Drop(QWidget *receiver, QDropEvent *event) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_viewport;
    bool m_controlAcceptedDrops = false;
    bool m_viewportAcceptedDrops = false;
    bool m_registered = false;
    QMetaObject::Connection m_watch;
};

// Takes dragged texts. x and y of every event are screen coordinates.
class TBaseTextDropTarget : public TGenericVCLDropTarget
{
    Q_OBJECT
public:
    using TGenericVCLDropTarget::TGenericVCLDropTarget;

    std::function<void(QWidget *sender, int x, int y, TShiftState shift)> OnDragEnter;
    std::function<void(QWidget *sender)> OnDragLeave;

protected:
    void DragEnter(QWidget *receiver, QDragEnterEvent *event) override;
    void DragOver(QWidget *receiver, QDragMoveEvent *event) override;
    void DragLeave(QDragLeaveEvent *event) override;
    void Drop(QWidget *receiver, QDropEvent *event) override;

    virtual void DoDragOver(int x, int y, TShiftState shift, bool &accept);
    virtual void DoDrop(int x, int y, TShiftState shift, const QString &dropText);
};

class TTextDropTarget : public TBaseTextDropTarget
{
    Q_OBJECT
public:
    using TBaseTextDropTarget::TBaseTextDropTarget;

    std::function<void(QWidget *sender, int x, int y, TShiftState shift, bool &accept)> OnDragOver;
    std::function<void(QWidget *sender, int x, int y, TShiftState shift, const QString &dropText)> OnDrop;

protected:
    void DoDragOver(int x, int y, TShiftState shift, bool &accept) override;
    void DoDrop(int x, int y, TShiftState shift, const QString &dropText) override;
};

// Takes dragged texts on a grid (a QTableView over db::DataSetModel) and
// tells the handlers the field under the mouse. While a text is dragged over
// it the grid's current record and column follow the mouse; over the title
// row it scrolls up a record a move, below the last row it moves to the next
// record, and over the indicator column it selects the column to the left.
class TDBGridTextDropTarget : public TBaseTextDropTarget
{
    Q_OBJECT
public:
    using TBaseTextDropTarget::TBaseTextDropTarget;

    std::function<void(QWidget *sender, int x, int y, TShiftState shift, db::Field *field, bool &accept)>
        OnDragOver;
    std::function<void(
        QWidget *sender, int x, int y, TShiftState shift, db::Field *field, const QString &dropText)>
        OnDrop;

    // The field of the data cell at the screen point, or none (title row,
    // indicator column, outside the cells, or no grid); with moveCurrent the
    // grid's current record and column move as described above.
    db::Field *GetDBGridFieldAtMousePos(int x, int y, bool moveCurrent);

protected:
    void DoDragOver(int x, int y, TShiftState shift, bool &accept) override;
    void DoDrop(int x, int y, TShiftState shift, const QString &dropText) override;
};
