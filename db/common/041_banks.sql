/* Banks and bank-account kinds, one shape in both databases: this file is
   the common database's, and db/company/041_banks.sql is a link to it. The
   common database holds the general bank list from which new companies are
   filled and the account kinds that a company copies the first time one of
   its accounts uses a kind; the company's own accounts (PANGAKONTOD,
   042_companies.sql) name both.

   PANGA_KOOD is the bank's code in national account numbers, RIIGI_KOOD its
   country. PARTNERTYYPI_AK_NR is the partner sub-account linked to the bank;
   only a company's chart has sub-accounts, so it stays empty in the general
   list. LUBATUD_ARVEL 0: an account of the kind is never printed on
   invoices. */

CREATE GENERATOR GEN_PANGAD_ID;

CREATE TABLE PANGAD (
  PANK_ID             INTEGER NOT NULL,
  PANGA_KOOD          VARCHAR(10),
  PANGA_NIMI          VARCHAR(150) NOT NULL,
  PANGA_JUR_NIMI      VARCHAR(150),
  PANGA_AADRESS       VARCHAR(150),
  BIC                 VARCHAR(15),
  RIIGI_KOOD          VARCHAR(10) NOT NULL,
  PARTNERTYYPI_AK_NR  INTEGER,
  CONSTRAINT PK_PANGAD PRIMARY KEY (PANK_ID)
);

CREATE TABLE PANGAKONTO_LIIK (
  PK_LIIK_KOOD      VARCHAR(10) NOT NULL,
  PK_LIIK_NIMI      VARCHAR(100),
  LUBATUD_ARVEL     SMALLINT DEFAULT 1 NOT NULL,
  PK_LIIK_NIMI_ENG  VARCHAR(100),
  CONSTRAINT PK_PANGAKONTO_LIIK PRIMARY KEY (PK_LIIK_KOOD)
);

SET TERM ^ ;

/* A bank added without a key (the quick-add statements) gets one from the
   generator. */
CREATE TRIGGER PANGAD_BI FOR PANGAD ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PANK_ID IS NULL) THEN NEW.PANK_ID = GEN_ID(GEN_PANGAD_ID, 1);
END^

SET TERM ; ^

GRANT ALL ON PANGAD TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT USAGE ON GENERATOR GEN_PANGAD_ID TO ROLE ADMINN, ROLE ACCOUNTANT;
/* Every signed-in user reads the kinds; who may change them is each
   database's business (042_companies.sql). */
GRANT ALL ON PANGAKONTO_LIIK TO ROLE ADMINN;
GRANT SELECT ON PANGAKONTO_LIIK TO ROLE ACCOUNTANT;
