#pragma once

// A lookup combo box that follows its record: bound to a field of a record
// dataset, it shows the key the field holds whenever the record changes
// (scrolled, re-opened, written by a rule or another control), takes input
// only while the record could store it, and writes the chosen key through
// the field, so the field's own rules run. The choices come from the list
// dataset as TDBLookupComboBox reads them.

#include "common/shell/datasetfun.h"
#include "common/shell/owncontrols.h"

class TDBFieldLookupComboBox : public TDBLookupComboBox
{
    Q_OBJECT
public:
    explicit TDBFieldLookupComboBox(QWidget *parent = nullptr);

    // Binds to the field of the record dataset; none unbinds.
    void bindField(db::DataSet *dataSet, const QString &field);
    // The list the choices come from, with its key and display columns.
    void setList(db::DataSet *list, const QString &keyField, const QString &listField);
    db::Field *Field() const { return m_link.Field(); }
    // Whether a choice would be stored now.
    bool CanChoose() const;

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void followField();
    void chooseGuarded(int index);
    void updateReadOnly();

    TFieldDataLink m_link;
};
