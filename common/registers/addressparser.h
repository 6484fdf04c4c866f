#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TmunLanguage;
namespace db
{
class Field;
}

namespace registers
{

// An address in its named parts, as the partner and place rows keep them
// beside the one-line address.
struct TAddressParts {
    QString Line1 {}; // street, house
    QString Line2 {}; // what lies between the street and the city
    QString City {};
    QString County {};
    QString PostalCode {};
    QString CountryCode {};
    QString Country {};

    bool IsEmpty() const;
    bool operator==(const TAddressParts &) const = default;
};

// Splits a one-line address written "street, city, county, postal code"
// (the parts apart by commas, the country last when written): a postal code
// may stand alone or before the city ("10148 Tallinn"), a county ends in
// "maakond" or "maa", a country is a known name or a two-letter code. Of
// what is left the first is the street, the last the city and the rest the
// second line. An address with a county and no country is taken as Estonian.
TAddressParts SplitAddress(const QString &text);
// The one line of the parts: street, second line, city, county, postal code
// and, for an address outside Estonia, the country.
QString JoinAddress(const TAddressParts &parts);

} // namespace registers

// The simple address splitter of the programs that do not link the outside
// services (the finance program puts the address parser over the land
// board's gazetteer and the geocoders in its place, common/services): the
// address of one address field of a row, split into the part fields of the
// same row that the field's name begins ("AADR_1", "AADR_CITY", ...). The
// parts are edited here; a line typed anew counts as split only after
// "Tükelda" or a change of a part, and OK writes the line and its parts, or
// the line alone with its parts cleared. Estonian addresses are split the
// same simple way as others.
class TdlgAddressSplit : public QDialog
{
    Q_OBJECT

public:
    explicit TdlgAddressSplit(QWidget *owner = nullptr);
    ~TdlgAddressSplit() override;

    // Binds the dialog to the address field and its row's part fields; a
    // part the row lacks is left out.
    void BindFields(db::Field &addressField);
    // Fills the dialog from the text (from the stored parts when the row is
    // marked split and the text is the stored one), splits at once when the
    // flag for the address's kind says so, shows the dialog and on OK writes
    // the address into the row: true on OK. The third argument is unused.
    bool Parse(const QString &text, bool splitAtOnceEE, int reserved, bool splitAtOnce);

    QLineEdit *edAadress = nullptr;
    QPushButton *btTykelda = nullptr;
    QLabel *lblOlek = nullptr;
    QLineEdit *edAadr1 = nullptr;
    QLineEdit *edAadr2 = nullptr;
    QLineEdit *edLinn = nullptr;
    QLineEdit *edMaakond = nullptr;
    QLineEdit *edPostiindeks = nullptr;
    QLineEdit *edRiigiKood = nullptr;
    QLineEdit *edRiik = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // True while the parts shown are those of the line shown.
    bool Split() const { return m_split; }
    registers::TAddressParts Parts() const;

    void btTykeldaClick();
    // Writes the row and closes with OK; a part too long for its field or
    // a refused country code keeps the dialog open with the row unchanged.
    void btOkClick();

    void accept() override;

private:
    void showParts(const registers::TAddressParts &parts);
    void setSplit(bool split);
    void lineEdited();
    void partEdited();
    db::Field *part(int index) const;
    void writeRow();

    db::Field *m_address = nullptr;
    db::Field *m_parts[8] = {};
    bool m_split = false;
    bool m_showing = false;
};
