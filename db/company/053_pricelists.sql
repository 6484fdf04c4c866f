/* Company database: price-list heads. A list has a currency, a period of
   use, flags for its use (KASUTA_VAIKIMISI the default list,
   VAIKIMISI_SOODUS the discount list), an optional replacement list from a
   date, a filter of public articles (ART_AVALIK_FILT), the source of the
   base price for generation (BAASHIND_ALLIKAS: 0 the article's base price,
   1 the default list), fixed agreed prices (FIX_HIND), rounding (YMARDA)
   and the time its contents were last generated (ARVUTATUD). Partners name
   a list as their default (PARTNER.DEF_HK_ID). */

CREATE SEQUENCE HK_ID_GEN;
GRANT USAGE ON SEQUENCE HK_ID_GEN TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE HK_PAIS (
  HK_ID                INTEGER NOT NULL,
  NIMI                 VARCHAR(100) NOT NULL,
  VAL_KOOD             VARCHAR(3),
  KASUTA_VAIKIMISI     INTEGER DEFAULT 0,
  VAIKIMISI_SOODUS     INTEGER DEFAULT 0,
  HK_KASUTUSEL_ALATES  DATE,
  HK_KASUTUSEL_KUNI    DATE,
  ASENDUS_HK_ID        INTEGER,
  ASENDUS_HK_ALATES    DATE,
  ART_AVALIK_FILT      INTEGER DEFAULT 1,
  BAASHIND_ALLIKAS     SMALLINT DEFAULT 0,
  FIX_HIND             INTEGER DEFAULT 1,
  YMARDA               INTEGER DEFAULT 0,
  ARVUTATUD            TIMESTAMP,
  CONSTRAINT PK_HK_PAIS PRIMARY KEY (HK_ID)
);

GRANT ALL ON HK_PAIS TO ROLE ADMINN, ROLE ACCOUNTANT;
