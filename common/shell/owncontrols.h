#pragma once

#include <QCalendarWidget>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace db
{
class DataSet;
class Field;
enum class DataEvent;
}

// The system's own edit controls, placed on the forms of every program.
//
// Data-aware controls bind to a field of a dataset (setDataSource plus
// setDataField) and follow the dataset through its observers. Like the old
// field data link they write what was typed into the field only when the
// control is left or when UpdateRecord runs; forms that post a record call
// UpdateDataControls(form) first, so that a value typed into the focused
// control is not lost.

// A small list of pictures for button edits; the edits drop it when it goes.
class TImageList : public QObject
{
    Q_OBJECT
public:
    explicit TImageList(QObject *owner = nullptr)
        : QObject(owner)
    {
    }
    QList<QIcon> Images;
    int Count() const { return int(Images.size()); }
};

// The link of a data-aware control to one field of a dataset.
class TFieldDataLink
{
public:
    TFieldDataLink() = default;
    ~TFieldDataLink();
    TFieldDataLink(const TFieldDataLink &) = delete;
    TFieldDataLink &operator=(const TFieldDataLink &) = delete;

    void setDataSource(db::DataSet *dataSet);
    db::DataSet *DataSource() const;
    QString DataField;
    bool ReadOnly = false;

    // The field, or nullptr when there is no open dataset or no such field.
    db::Field *Field() const;
    // The dataset is open and the control's changes could be stored.
    bool CanModify() const;
    // The dataset is in edit or insert state.
    bool Editing() const;
    // Puts a browsing dataset into edit state; false when it cannot be edited.
    bool Edit();
    bool Modified = false;
    // The control's text departs from the field's: Modified, with the
    // field's value of this moment, so that another value written into the
    // field meanwhile (by a dialog behind the control's button) replaces
    // what was typed, as the field is what is stored.
    void StartModifying();

    // The control re-reads the field.
    std::function<void()> OnDataChange;
    // The dataset's state changed (the control's read-only state follows).
    std::function<void()> OnEditingChange;

private:
    void detach();
    void onEvent(db::DataEvent e);

    bool writtenMeanwhile() const;

    db::DataSet *m_dataSet = nullptr;
    std::weak_ptr<const void> m_life;
    int m_observer = 0;
    QVariant m_modifiedFrom;
    bool m_watchingWrites = false;
};

// --- button edits --------------------------------------------------------------

// The part that TEditBtn and TDBEditBtn share: a push button drawn inside
// the right edge of the edit (the left edge in right-to-left layout), firing
// OnBtnClick when pressed and released on it, or on Ctrl+Enter and Alt+Down.
class TEditButtonPart
{
public:
    // Themed: as wide as a vertical scroll bar, three dots; classic: the
    // edit's height less 4 pixels, the caption "...".
    bool UseThemes = true;
    void setUseThemes(bool on)
    {
        UseThemes = on;
        layoutButton();
    }
    std::function<void(QObject *sender)> OnBtnClick;

    const QString fBtnCaption = QStringLiteral("...");
    bool FButtonDown = false;
    bool FButtonHot = false;
    QRect FButtonRect;
    bool FTracking = false;

    TImageList *Images() const { return FImages.data(); }
    void setImages(TImageList *images);
    int ImageIndex() const { return FImageIndex; }
    void setImageIndex(int index);

protected:
    explicit TEditButtonPart(QLineEdit *edit);
    void layoutButton();
    void paintButton();
    bool mousePress(QMouseEvent *e);
    bool mouseMove(QMouseEvent *e);
    bool mouseRelease(QMouseEvent *e);
    void mouseLeave();
    bool buttonKey(QKeyEvent *e);
    void fireClick();

private:
    QLineEdit *m_edit;
    QPointer<TImageList> FImages;
    int FImageIndex = -1;
};

class TEditBtn : public QLineEdit, public TEditButtonPart
{
    Q_OBJECT
public:
    explicit TEditBtn(QWidget *parent = nullptr);

    // Runs OnBtnClick as a press of the button does.
    void ClickButton() { fireClick(); }

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;
};

// --- data-aware edit -------------------------------------------------------------

// A line edit that shows and edits one field: typing puts the dataset into
// edit state (a key the dataset cannot take is dropped), Escape takes the
// field's value back, leaving writes the text with the field's setText.
// Focused and changeable it shows the field's edit text, else its display
// text.
class TDBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);
    ~TDBEdit() override;

    void setDataSource(db::DataSet *dataSet);
    db::DataSet *DataSource() const { return m_link.DataSource(); }
    void setDataField(const QString &name);
    QString DataField() const { return m_link.DataField; }
    void setReadOnlyLink(bool on);
    db::Field *Field() const { return m_link.Field(); }

    // Writes a changed text into the field; raises what the field raises.
    void UpdateRecord();
    // Shows the field's value again, dropping what was typed.
    void Reset();

    // What the edit shows of its field, in place of the field's own text: a
    // key the user knows (a partner's code) for the internal key the field
    // holds. What is typed still goes to the field's setText.
    std::function<QString(const db::Field &field, bool display)> ShownText;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    TFieldDataLink m_link;

private:
    void dataChange();
    bool m_showing = false;
};

class TDBEditBtn : public TDBEdit, public TEditButtonPart
{
    Q_OBJECT
public:
    explicit TDBEditBtn(QWidget *parent = nullptr);

    // Not used by the control itself; list windows read it.
    QString KeyFieldName;
    void ClickButton() { fireClick(); }

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;
};

// --- data-aware combo box with stored values --------------------------------------

// Items are what the user sees; Values, when not empty, are what is stored,
// in the order of Items.
class TDBValComboBox : public QComboBox
{
    Q_OBJECT
public:
    enum TComboStyle { csDropDown, csSimple, csDropDownList };

    explicit TDBValComboBox(QWidget *parent = nullptr);
    ~TDBValComboBox() override;

    void setDataSource(db::DataSet *dataSet);
    db::DataSet *DataSource() const { return m_link.DataSource(); }
    void setDataField(const QString &name);
    QString DataField() const { return m_link.DataField; }
    void setReadOnlyLink(bool on);

    TComboStyle ComboStyle() const { return m_style; }
    void setComboStyle(TComboStyle style);

    QStringList Items() const;
    void setItems(const QStringList &items);
    const QStringList &Values() const { return FItemValues; }
    void setValues(const QStringList &values) { FItemValues = values; }

    // The text that would be stored now.
    QString GetComboText() const;
    // Writes a changed choice into the field; raises what the field raises.
    void UpdateRecord();
    void Reset();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void showPopup() override;
    void hidePopup() override;

private:
    void dataChange();
    void SetComboText(const QString &text);
    void choiceMade();
    void editingChange();

    TFieldDataLink m_link;
    QStringList FItemValues;
    TComboStyle m_style = csDropDownList;
    bool m_dropped = false;
};

// --- password edit ---------------------------------------------------------------

// An edit that hides what is typed with the platform's own mask characters.
class TPasswordEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TPasswordEdit(QWidget *parent = nullptr);
};

// --- month calendar ----------------------------------------------------------------

// A month calendar that takes every key (arrows, Tab, Enter reach OnKeyDown
// first; setting key to 0 consumes it) and asks OnGetMonthInfo for the bold
// days of each month it shows: the month before the page, the page and the
// month after, whose days the grid shows too.
class TMonthCalendarFix : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit TMonthCalendarFix(QWidget *parent = nullptr);

    // Bit n-1 of monthBoldInfo set makes day n bold.
    using TOnGetYearMonthInfoEvent
        = std::function<void(QObject *sender, quint16 year, quint16 month, quint32 &monthBoldInfo)>;
    TOnGetYearMonthInfoEvent OnGetMonthInfo;
    std::function<void(QObject *sender, int &key, Qt::KeyboardModifiers shift)> OnKeyDown;

    // The bold days of count months from the first year and month on; the
    // months shown are asked for on every page change.
    void RequestMonthInfo(int firstYear, int firstMonth, int count);
    void RefreshMonthInfo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;
};

// Writes the typed values of every data-aware control of the form into their
// fields, as posting a record needs. Raises the first error.
void UpdateDataControls(QWidget *form);
