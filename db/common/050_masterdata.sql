/* Common database: what the shared master data module reads there. */

/* Article account classes: the accounts an article's entries go to, by kind
   of sale. A class marked default for stocked (VAIKIMISI_LADUSTATUD = 1) or
   for other articles (VAIKIMISI_MITTELADUST = 1) is what a new article of that
   kind takes. */
CREATE TABLE ART_KONT_KLASSID (
  ART_KONT_KLASS_ID     INTEGER NOT NULL,
  ART_KONT_KLASS_NIMI   VARCHAR(100) NOT NULL,
  ART_KULUKONTO         VARCHAR(20),
  ART_LAOKONTO          VARCHAR(20),
  ART_TULUKONTO         VARCHAR(20),
  ART_TULUKONTO_EKSP    VARCHAR(20),
  ART_TULUKONTO_EL      VARCHAR(20),
  ART_TULUKONTO_EIKMKR  VARCHAR(20),
  VAIKIMISI_LADUSTATUD  SMALLINT DEFAULT 0 NOT NULL,
  VAIKIMISI_MITTELADUST SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_ART_KONT_KLASSID PRIMARY KEY (ART_KONT_KLASS_ID)
);
GRANT ALL ON ART_KONT_KLASSID TO ROLE ADMINN, ROLE ACCOUNTANT;
