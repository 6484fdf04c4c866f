#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
namespace db
{
class DataSet;
class Field;
} // namespace db

// "Aadressi otsing / sisestamine": the one-line address of a row split into
// the part fields beside it, which the address field's name begins
// (AADR: AADR_COUNTRY_CODE, AADR_COUNTRY, AADR_1, AADR_2, AADR_CITY,
// AADR_COUNTY, AADR_POSTALCODE and AADR_PARSED_OK, 1 when the parts were
// saved here). An Estonian address is looked up in the land board's
// gazetteer, any other through the geocoders; the user may correct the
// parts before saving them.
class TdbAddressParserForm : public QDialog
{
    Q_OBJECT
public:
    explicit TdbAddressParserForm(QWidget *owner = nullptr);
    ~TdbAddressParserForm() override;

    // The names of the address field and its parts; setting one changes
    // only the name.
    QString FullAddressField, CountryCodeField, CountryField, Address1Field, Address2Field, CityField,
        CountyField, PostalCodeField, ParsedOkField;
    // Saving posts the row (else it is left in edit for the caller).
    bool PostOnSave = true;

    // The nine names from the field's trimmed name, and the field's row.
    TdbAddressParserForm &BindFields(db::Field &field);
    void SetDataSet(db::DataSet *dataSet);
    db::DataSet *DataSet() const { return m_dataSet; }
    // The nine bound fields let go; the next Parse binds them again.
    void ClearBindings();
    // Binds the named fields; a name the row lacks raises, and without the
    // address field "Missing required field: FullAddressField".
    void Prepare();

    // Shows the dialog on the text: the stored parts when they were saved
    // here for this text, else split at once when the preference for the
    // address's kind says so. True when the user saved.
    bool Parse(const QString &text, bool splitAtOnceEE, bool splitAtOnce, bool postOnSave);

    void AnalyseAddress();

    QLineEdit *edFullAddressInitial = nullptr;
    QLineEdit *edInitialAddress = nullptr;
    QCheckBox *cbMaaAmetiOtsing = nullptr;
    QPushButton *btAnalyysi = nullptr;
    QLineEdit *edAddress_1 = nullptr;
    QLineEdit *edAddress_2 = nullptr;
    QLineEdit *edCity = nullptr;
    QLineEdit *edCounty = nullptr;
    QLineEdit *edPostalCode = nullptr;
    QLineEdit *edCountryCode = nullptr;
    QLineEdit *edCountry = nullptr;
    QLabel *lbFullAddressFinal = nullptr;
    QPushButton *btSalvesta = nullptr;
    QPushButton *btLoobu = nullptr;

    void edAddress_1Change();
    void edFullAddressInitialChange();
    bool edFullAddressInitialKeyDown(QKeyEvent &event);
    void btAnalyysiClick();
    void btSalvestaClick();
    void btLoobuClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum {
        kFull,
        kCountryCode,
        kCountry,
        kAddress1,
        kAddress2,
        kCity,
        kCounty,
        kPostalCode,
        kParsedOk,
        kCount
    };
    QString *nameOf(int part);
    QString fieldText(int part) const;
    bool estonian() const;
    void guarded(void (TdbAddressParserForm::*handler)());

    db::DataSet *m_dataSet = nullptr;
    db::Field *m_fields[kCount] = {};
    bool m_prepared = false;
};
