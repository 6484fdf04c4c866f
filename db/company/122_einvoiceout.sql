/* Company database: the e-invoice files written from warehouse documents.

   GEN_E_ARVE_XML_FILE_ID numbers the runs of the e-invoice writer: each
   run takes the next value, and the company code followed by it is the
   file's FileId (at most 20 characters) and part of its default name. */

CREATE SEQUENCE GEN_E_ARVE_XML_FILE_ID;
GRANT USAGE ON SEQUENCE GEN_E_ARVE_XML_FILE_ID TO ROLE ADMINN, ROLE ACCOUNTANT;
