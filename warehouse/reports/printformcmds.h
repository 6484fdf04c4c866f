#pragma once

// "Süsteem" > "Muud trükivormid": the print forms of the price lists (class
// 3), the partners' special prices (class 6), the reminder letters (class
// 14) and the Intrastat report (class 16), chosen from the company's or the
// common database or begun anew, in the print-form designer. Run once as
// the program starts.

#include <memory>

class QWidget;
class TReportDesignerForm_e_cpp;
enum class TDescPlace;

namespace warehouse
{

// A new designer of the class over its print data; none for a class that
// has no print data here.
std::unique_ptr<TReportDesignerForm_e_cpp> NewPrintFormDesigner(int dokKlass);

// The print form the user picks from the class's forms in the database of
// the place, opened in its designer. None when the user gave up or the
// form could not be loaded (the designer has told why). A reader of the
// common database who is not an administrator may look but not change the
// list.
std::unique_ptr<TReportDesignerForm_e_cpp> ChoosePrintFormDesigner(
    QWidget *owner, int dokKlass, TDescPlace place);

// The stored print form id of the kind in its designer: source flag 1 the
// common database, any other the company's. A kind without print data here
// (or a form that cannot be loaded) opens nothing; the designer tells why
// a form could not be read.
void EditDocFormDesc(int sourceFlag, int formId, int dokKlass);

// Also gives the designers the Intrastat print data and the
// transaction-kinds window its print-form editor; run after the document
// library has installed that window's other links. The letters' commands
// open a designer only once InstallReminderKinds has given the designers
// the letters' print data.
void InstallOtherPrintForms();

} // namespace warehouse
