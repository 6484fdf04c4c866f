#include "common/shell/owncontrols.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextCharFormat>

// --- TFieldDataLink -------------------------------------------------------------

TFieldDataLink::~TFieldDataLink()
{
    detach();
}

void TFieldDataLink::detach()
{
    if (m_dataSet && !m_life.expired() && m_observer) m_dataSet->removeObserver(m_observer);
    m_dataSet = nullptr;
    m_observer = 0;
    m_life.reset();
}

void TFieldDataLink::setDataSource(db::DataSet *dataSet)
{
    if (dataSet == DataSource()) return;
    detach();
    if (dataSet) {
        m_dataSet = dataSet;
        m_life = dataSet->lifeToken();
        m_observer = dataSet->addObserver([this](db::DataEvent e, int) { onEvent(e); });
    }
    Modified = false;
    if (OnDataChange) OnDataChange();
    if (OnEditingChange) OnEditingChange();
}

db::DataSet *TFieldDataLink::DataSource() const
{
    return m_life.expired() ? nullptr : m_dataSet;
}

db::Field *TFieldDataLink::Field() const
{
    db::DataSet *ds = DataSource();
    if (!ds || !ds->Active() || DataField.isEmpty()) return nullptr;
    return ds->FindField(DataField);
}

bool TFieldDataLink::CanModify() const
{
    db::Field *f = Field();
    return f && !ReadOnly && !f->ReadOnly && !f->dataSet()->ReadOnly;
}

bool TFieldDataLink::Editing() const
{
    return db::IsEditing(DataSource());
}

bool TFieldDataLink::Edit()
{
    if (!CanModify()) return false;
    if (!Editing()) {
        try {
            Field()->dataSet()->Edit();
        } catch (...) {
            ui::showCurrentException();
            return false;
        }
    }
    return Editing();
}

void TFieldDataLink::onEvent(db::DataEvent e)
{
    switch (e) {
    case db::DataEvent::StateChanged: {
        // A post or cancel ends what the control was holding; going into
        // edit state changes no value, and the control may be the one that
        // started it with a choice it has not stored yet.
        const bool toEdit = DataSource() && DataSource()->State() == db::DataSetState::Edit;
        if (!Editing()) Modified = false;
        if (OnEditingChange) OnEditingChange();
        if (OnDataChange && !Modified && !toEdit) OnDataChange();
        break;
    }
    case db::DataEvent::RowsAppended:
        break;
    case db::DataEvent::RowChanged:
        // The control's own write comes back as a row change, and so do
        // writes into other fields of the row: keep what is being typed,
        // unless this field got another value than the one typed over.
        if (OnDataChange && (!Modified || writtenMeanwhile())) OnDataChange();
        break;
    default:
        Modified = false;
        if (OnDataChange) OnDataChange();
        if (OnEditingChange) OnEditingChange();
        break;
    }
}

void TFieldDataLink::StartModifying()
{
    if (Modified) return;
    Modified = true;
    const db::Field *f = Field();
    m_watchingWrites = f != nullptr;
    m_modifiedFrom = f ? f->Value() : QVariant();
}

bool TFieldDataLink::writtenMeanwhile() const
{
    if (!m_watchingWrites) return false;
    const db::Field *f = Field();
    return f && db::compareValues(f->Value(), m_modifiedFrom) != 0;
}

// --- TEditButtonPart ---------------------------------------------------------------

TEditButtonPart::TEditButtonPart(QLineEdit *edit)
    : m_edit(edit)
{
    edit->setMouseTracking(true);
}

void TEditButtonPart::setImages(TImageList *images)
{
    if (FImages == images) return;
    FImages = images;
    m_edit->update();
}

void TEditButtonPart::setImageIndex(int index)
{
    if (FImageIndex == index) return;
    FImageIndex = index;
    m_edit->update();
}

void TEditButtonPart::layoutButton()
{
    const int frame = m_edit->hasFrame() ? m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const int width = UseThemes ? m_edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                                : qMax(0, m_edit->height() - 4);
    const int height = qMax(0, m_edit->height() - 2 * frame);
    if (m_edit->layoutDirection() == Qt::RightToLeft) {
        FButtonRect = QRect(frame, frame, width, height);
        m_edit->setTextMargins(width, 0, 0, 0);
    } else {
        FButtonRect = QRect(m_edit->width() - frame - width, frame, width, height);
        m_edit->setTextMargins(0, 0, width, 0);
    }
    m_edit->update();
}

void TEditButtonPart::paintButton()
{
    QPainter p(m_edit);
    const QRect r = FButtonRect;
    const bool enabled = m_edit->isEnabled();
    const QPalette &pal = m_edit->palette();
    QStyleOptionButton opt;
    opt.initFrom(m_edit);
    opt.rect = r;
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (!enabled)
        opt.state &= ~QStyle::State_Enabled;
    else if (FButtonDown)
        opt.state |= QStyle::State_Sunken;
    else {
        opt.state |= QStyle::State_Raised;
        if (FButtonHot) opt.state |= QStyle::State_MouseOver;
    }
    if (UseThemes) p.fillRect(r, pal.color(QPalette::Base));
    m_edit->style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, m_edit);

    const bool hasPicture = FImages && FImageIndex >= 0 && FImageIndex < FImages->Count();
    if (hasPicture) {
        const QIcon &icon = FImages->Images.at(FImageIndex);
        const QSize size = icon.actualSize(r.size());
        QPoint topLeft(r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2);
        if (!UseThemes && FButtonDown) topLeft += QPoint(1, 1);
        icon.paint(&p, QRect(topLeft, size), Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        return;
    }
    if (UseThemes) {
        const int cx = r.x() + r.width() / 2;
        const int y = r.bottom() - r.height() / 3;
        auto dots = [&](const QColor &c, int dy) {
            for (int dx : { -3, 0, 3 })
                p.fillRect(QRect(cx + dx, y + dy, 1, 1), c);
        };
        if (enabled)
            dots(pal.color(QPalette::Text), 0);
        else {
            dots(pal.color(QPalette::Light), 1);
            dots(pal.color(QPalette::Dark), 0);
        }
    } else {
        QRect textRect(r.x(), r.y() + 2, r.width(), r.height() - 2);
        if (FButtonDown) textRect.translate(1, 1);
        p.setFont(m_edit->font());
        if (enabled) {
            p.setPen(pal.color(QPalette::Text));
            p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, fBtnCaption);
        } else {
            p.setPen(pal.color(QPalette::Light));
            p.drawText(textRect.translated(0, 1), Qt::AlignHCenter | Qt::AlignTop, fBtnCaption);
            p.setPen(pal.color(QPalette::Dark));
            p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, fBtnCaption);
        }
    }
}

bool TEditButtonPart::mousePress(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !FButtonRect.contains(e->position().toPoint())) return false;
    FButtonDown = true;
    FTracking = true;
    m_edit->setFocus(Qt::MouseFocusReason);
    m_edit->update();
    return true;
}

bool TEditButtonPart::mouseMove(QMouseEvent *e)
{
    const bool inside = FButtonRect.contains(e->position().toPoint());
    if (inside != FButtonHot) {
        FButtonHot = inside;
        // Over the button the edit is no text: no text cursor there.
        if (inside)
            m_edit->setCursor(Qt::ArrowCursor);
        else
            m_edit->unsetCursor();
        m_edit->update();
    }
    if (!FTracking) return false;
    if (FButtonDown != inside) {
        FButtonDown = inside;
        m_edit->update();
    }
    return true;
}

bool TEditButtonPart::mouseRelease(QMouseEvent *e)
{
    if (!FTracking) return false;
    FTracking = false;
    const bool inside = FButtonRect.contains(e->position().toPoint());
    FButtonDown = false;
    m_edit->update();
    if (inside) fireClick();
    return true;
}

void TEditButtonPart::mouseLeave()
{
    if (FButtonHot) {
        FButtonHot = false;
        m_edit->unsetCursor();
        m_edit->update();
    }
}

bool TEditButtonPart::buttonKey(QKeyEvent *e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrlEnter = (key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::ControlModifier;
    const bool altDown = key == Qt::Key_Down && mods == Qt::AltModifier;
    if (!ctrlEnter && !altDown) return false;
    e->accept();
    fireClick();
    return true;
}

void TEditButtonPart::fireClick()
{
    // The button runs from a click or a key: what it raises is shown to the
    // user, never let through Qt's event handling.
    if (!OnBtnClick) return;
    try {
        OnBtnClick(m_edit);
    } catch (...) {
        ui::showCurrentException();
    }
}

// --- TEditBtn ----------------------------------------------------------------------

TEditBtn::TEditBtn(QWidget *parent)
    : QLineEdit(parent)
    , TEditButtonPart(this)
{
    layoutButton();
}

void TEditBtn::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    layoutButton();
}

void TEditBtn::paintEvent(QPaintEvent *e)
{
    QLineEdit::paintEvent(e);
    paintButton();
}

void TEditBtn::mousePressEvent(QMouseEvent *e)
{
    if (!mousePress(e)) QLineEdit::mousePressEvent(e);
}

void TEditBtn::mouseMoveEvent(QMouseEvent *e)
{
    if (!mouseMove(e)) QLineEdit::mouseMoveEvent(e);
}

void TEditBtn::mouseReleaseEvent(QMouseEvent *e)
{
    if (!mouseRelease(e)) QLineEdit::mouseReleaseEvent(e);
}

void TEditBtn::leaveEvent(QEvent *e)
{
    mouseLeave();
    QLineEdit::leaveEvent(e);
}

void TEditBtn::keyPressEvent(QKeyEvent *e)
{
    if (!buttonKey(e)) QLineEdit::keyPressEvent(e);
}

void TEditBtn::changeEvent(QEvent *e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::LayoutDirectionChange || e->type() == QEvent::StyleChange) layoutButton();
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange) update();
}

// --- TDBEdit ------------------------------------------------------------------------

TDBEdit::TDBEdit(QWidget *parent)
    : QLineEdit(parent)
{
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnEditingChange = [this] { setReadOnly(!m_link.CanModify()); };
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_showing) m_link.StartModifying();
    });
    setReadOnly(true);
}

TDBEdit::~TDBEdit()
{
    m_link.OnDataChange = nullptr;
    m_link.OnEditingChange = nullptr;
}

void TDBEdit::setDataSource(db::DataSet *dataSet)
{
    m_link.setDataSource(dataSet);
}

void TDBEdit::setDataField(const QString &name)
{
    m_link.DataField = name;
    dataChange();
    setReadOnly(!m_link.CanModify());
}

void TDBEdit::setReadOnlyLink(bool on)
{
    m_link.ReadOnly = on;
    setReadOnly(!m_link.CanModify());
}

void TDBEdit::dataChange()
{
    db::Field *f = m_link.Field();
    m_showing = true;
    if (f) {
        // The edit text while the user may type into it, the display text
        // (formatted amounts, texts a handler shows in place of an empty
        // value) otherwise.
        const bool display = !(hasFocus() && m_link.CanModify());
        const QString text = ShownText ? ShownText(*f, display) : f->Text(display);
        if (f->DataType() == db::FieldType::String && f->Size() > 0) setMaxLength(f->Size());
        if (this->text() != text) setText(text);
    } else {
        clear();
    }
    m_showing = false;
    m_link.Modified = false;
}

void TDBEdit::Reset()
{
    dataChange();
    selectAll();
}

void TDBEdit::UpdateRecord()
{
    if (!m_link.Modified) return;
    db::Field *f = m_link.Field();
    if (!f) return;
    if (!m_link.Editing() && !m_link.Edit()) return;
    f->setText(text());
    m_link.Modified = false;
}

void TDBEdit::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && m_link.Modified) {
        Reset();
        e->accept();
        return;
    }
    const bool changesText = (!e->text().isEmpty() && e->text().at(0) >= QLatin1Char(' '))
        || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->matches(QKeySequence::Paste)
        || e->matches(QKeySequence::Cut);
    if (changesText && !isReadOnly() && !m_link.Editing() && !m_link.Edit()) {
        QApplication::beep();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TDBEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    if (!m_link.Modified && m_link.CanModify()) dataChange();
}

void TDBEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Another window becoming active or a popup does not leave the control.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    try {
        UpdateRecord();
    } catch (...) {
        ui::showCurrentException();
        selectAll();
        setFocus();
        return;
    }
    if (!m_link.Modified) dataChange();
}

// --- TDBEditBtn -----------------------------------------------------------------------

TDBEditBtn::TDBEditBtn(QWidget *parent)
    : TDBEdit(parent)
    , TEditButtonPart(this)
{
    layoutButton();
}

void TDBEditBtn::resizeEvent(QResizeEvent *e)
{
    TDBEdit::resizeEvent(e);
    layoutButton();
}

void TDBEditBtn::paintEvent(QPaintEvent *e)
{
    TDBEdit::paintEvent(e);
    paintButton();
}

void TDBEditBtn::mousePressEvent(QMouseEvent *e)
{
    if (!mousePress(e)) TDBEdit::mousePressEvent(e);
}

void TDBEditBtn::mouseMoveEvent(QMouseEvent *e)
{
    if (!mouseMove(e)) TDBEdit::mouseMoveEvent(e);
}

void TDBEditBtn::mouseReleaseEvent(QMouseEvent *e)
{
    if (!mouseRelease(e)) TDBEdit::mouseReleaseEvent(e);
}

void TDBEditBtn::leaveEvent(QEvent *e)
{
    mouseLeave();
    TDBEdit::leaveEvent(e);
}

void TDBEditBtn::keyPressEvent(QKeyEvent *e)
{
    if (!buttonKey(e)) TDBEdit::keyPressEvent(e);
}

void TDBEditBtn::changeEvent(QEvent *e)
{
    TDBEdit::changeEvent(e);
    if (e->type() == QEvent::LayoutDirectionChange || e->type() == QEvent::StyleChange) layoutButton();
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange) update();
}

// --- TDBValComboBox ----------------------------------------------------------------------

TDBValComboBox::TDBValComboBox(QWidget *parent)
    : QComboBox(parent)
{
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnEditingChange = [this] { editingChange(); };
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) { choiceMade(); });
}

TDBValComboBox::~TDBValComboBox()
{
    m_link.OnDataChange = nullptr;
    m_link.OnEditingChange = nullptr;
}

void TDBValComboBox::setDataSource(db::DataSet *dataSet)
{
    m_link.setDataSource(dataSet);
}

void TDBValComboBox::setDataField(const QString &name)
{
    m_link.DataField = name;
    dataChange();
    editingChange();
}

void TDBValComboBox::setReadOnlyLink(bool on)
{
    m_link.ReadOnly = on;
    editingChange();
}

void TDBValComboBox::setComboStyle(TComboStyle style)
{
    m_style = style;
    setEditable(style != csDropDownList);
    editingChange();
    dataChange();
}

QStringList TDBValComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TDBValComboBox::setItems(const QStringList &items)
{
    const bool was = blockSignals(true);
    clear();
    addItems(items);
    setCurrentIndex(-1);
    blockSignals(was);
    dataChange();
}

void TDBValComboBox::editingChange()
{
    // The edit part takes text only while the record is being edited.
    if (lineEdit()) lineEdit()->setReadOnly(!m_link.Editing());
}

void TDBValComboBox::dataChange()
{
    if (m_dropped && m_style != csSimple) return;
    if (m_link.DataField.isEmpty()) return; // shows the item at the current index
    const bool was = blockSignals(true);
    setCurrentIndex(-1);
    if (isEditable()) setEditText(QString());
    db::Field *f = m_link.Field();
    if (f) {
        const QString text = f->Text(true);
        if (FItemValues.isEmpty())
            SetComboText(text);
        else {
            for (int i = 0; i < FItemValues.size() && i < count(); ++i)
                if (FItemValues.at(i) == text) setCurrentIndex(i); // the last match wins
        }
    }
    blockSignals(was);
    m_link.Modified = false;
}

void TDBValComboBox::SetComboText(const QString &text)
{
    const QString shown
        = currentIndex() >= 0 ? itemText(currentIndex()) : (isEditable() ? currentText() : QString());
    if (!text.isEmpty() && shown == text) return;
    int selected = -1;
    if (m_style != csDropDown) {
        if (m_style != csSimple) setUpdatesEnabled(false);
        selected = text.isEmpty() ? -1 : findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        setCurrentIndex(selected);
        if (m_style != csSimple) setUpdatesEnabled(true);
    }
    if (selected < 0 && (m_style == csDropDown || m_style == csSimple)) setEditText(text);
}

QString TDBValComboBox::GetComboText() const
{
    const int i = currentIndex();
    if (i < 0) return m_style == csDropDown ? currentText() : QString();
    if (FItemValues.isEmpty()) return itemText(i);
    return i < FItemValues.size() ? FItemValues.at(i) : QString();
}

void TDBValComboBox::choiceMade()
{
    if (!m_link.Edit()) {
        // The record cannot take the choice: show what it holds.
        dataChange();
        QApplication::beep();
        return;
    }
    m_link.Modified = true;
}

void TDBValComboBox::UpdateRecord()
{
    if (!m_link.Modified) return;
    db::DataSet *ds = m_link.DataSource();
    if (!ds || m_link.DataField.isEmpty()) return;
    if (!m_link.Editing() && !m_link.Edit()) return;
    ds->FieldByName(m_link.DataField)->setAsString(GetComboText());
    m_link.Modified = false;
}

void TDBValComboBox::Reset()
{
    m_link.Modified = false;
    dataChange();
    if (lineEdit()) lineEdit()->selectAll();
}

void TDBValComboBox::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key();
    if (key == Qt::Key_Escape && m_link.Modified) {
        Reset();
        e->accept();
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !(e->modifiers() & Qt::AltModifier)
        && !m_link.CanModify()) {
        e->accept();
        return;
    }
    const bool typing = (!e->text().isEmpty() && e->text().at(0) >= QLatin1Char(' '))
        || key == Qt::Key_Backspace || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut);
    if (typing && isEditable()) {
        if (!m_link.Edit()) {
            QApplication::beep();
            e->accept();
            return;
        }
        // A character the field cannot hold is refused here, not at the post.
        db::Field *f = m_link.Field();
        const QString t = e->text();
        if (f && !t.isEmpty() && t.at(0) >= QLatin1Char(' ')) {
            const db::FieldType type = f->DataType();
            const bool numeric = type == db::FieldType::SmallInt || type == db::FieldType::Integer
                || type == db::FieldType::BigInt || type == db::FieldType::Float;
            if (numeric && !t.at(0).isDigit() && !QStringLiteral("+-.,eE").contains(t.at(0))) {
                QApplication::beep();
                e->accept();
                return;
            }
        }
        QComboBox::keyPressEvent(e);
        m_link.Modified = true;
        return;
    }
    QComboBox::keyPressEvent(e);
}

void TDBValComboBox::focusOutEvent(QFocusEvent *e)
{
    QComboBox::focusOutEvent(e);
    if (m_dropped || e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    try {
        UpdateRecord();
    } catch (...) {
        ui::showCurrentException();
        if (lineEdit()) lineEdit()->selectAll();
        setFocus();
    }
}

void TDBValComboBox::showPopup()
{
    m_dropped = true;
    QComboBox::showPopup();
}

void TDBValComboBox::hidePopup()
{
    QComboBox::hidePopup();
    m_dropped = false;
}

// --- TPasswordEdit -------------------------------------------------------------------------

TPasswordEdit::TPasswordEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
}

// --- TMonthCalendarFix -----------------------------------------------------------------------

TMonthCalendarFix::TMonthCalendarFix(QWidget *parent)
    : QCalendarWidget(parent)
{
    if (auto *view = findChild<QAbstractItemView *>()) view->installEventFilter(this);
    connect(this, &QCalendarWidget::currentPageChanged, this, [this](int, int) { RefreshMonthInfo(); });
}

void TMonthCalendarFix::RefreshMonthInfo()
{
    // The grid shows the last days of the previous month and the first of the next.
    const QDate first = QDate(yearShown(), monthShown(), 1).addMonths(-1);
    RequestMonthInfo(first.year(), first.month(), 3);
}

void TMonthCalendarFix::RequestMonthInfo(int firstYear, int firstMonth, int count)
{
    for (int k = 0; k < count; ++k) {
        const int year = firstYear + (firstMonth + k - 1) / 12;
        const int month = (firstMonth + k - 1) % 12 + 1;
        quint32 bold = 0;
        if (OnGetMonthInfo) OnGetMonthInfo(this, quint16(year), quint16(month), bold);
        const QDate start(year, month, 1);
        for (int day = 1; day <= start.daysInMonth(); ++day) {
            const QDate d(year, month, day);
            QTextCharFormat format = dateTextFormat(d);
            format.setFontWeight(day <= 32 && (bold & (1u << (day - 1))) ? QFont::Bold : QFont::Normal);
            setDateTextFormat(d, format);
        }
    }
}

bool TMonthCalendarFix::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && OnKeyDown) {
        auto *ke = static_cast<QKeyEvent *>(event);
        int key = ke->key();
        OnKeyDown(this, key, ke->modifiers());
        if (key == 0) return true;
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void TMonthCalendarFix::keyPressEvent(QKeyEvent *e)
{
    if (OnKeyDown) {
        int key = e->key();
        OnKeyDown(this, key, e->modifiers());
        if (key == 0) {
            e->accept();
            return;
        }
    }
    QCalendarWidget::keyPressEvent(e);
}

// --- UpdateDataControls -------------------------------------------------------------------------

void UpdateDataControls(QWidget *form)
{
    if (!form) return;
    for (TDBEdit *edit : form->findChildren<TDBEdit *>())
        edit->UpdateRecord();
    for (TDBValComboBox *combo : form->findChildren<TDBValComboBox *>())
        combo->UpdateRecord();
}
