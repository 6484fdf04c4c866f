/* Company database: the administrators of the sales taxes (usually the
   local governments that levy them). A sales tax (MYYGIMAKSUD) names its
   administrator by MM_HALDUR_ID; the sales-tax report gathers the turnover
   per administrator. */

CREATE TABLE MM_HALDURID (
  MM_HALDUR_ID    INTEGER NOT NULL,
  MM_HALDUR_NIMI  VARCHAR(100),
  CONSTRAINT PK_MM_HALDURID PRIMARY KEY (MM_HALDUR_ID)
);

GRANT ALL ON MM_HALDURID TO ROLE ADMINN, ROLE ACCOUNTANT;

ALTER TABLE MYYGIMAKSUD
  ADD MM_HALDUR_ID INTEGER,
  ADD CONSTRAINT FK_MYYGIMAKSUD_HALDUR FOREIGN KEY (MM_HALDUR_ID) REFERENCES MM_HALDURID (MM_HALDUR_ID);
