/* Company database: articles (goods and services), their groups and their
   VAT rates by country and date.

   An article's VAT rate is not a column of the article: ART_KM_MAARAD holds,
   per article, VAT codes (KM_MAARAD.KOOD, whose row names the country) each
   in force from ART_KM_ALATES_KUUP (empty: from the beginning).
   GET_ART_KM_MAAR picks the rate in force for an article, a country and a
   date.

   ARTIKKEL: BAASHIND the base price without VAT in VAL_KOOD; LADUSTATUD the
   article is kept in a warehouse; ART_KASUTUS 0 free, 1 sales only,
   2 purchases only; ARVESTUS_MEETOD 0 through the warehouse, 1 directly to
   expense; LISAKULU_OPT 0 not an extra-cost article, 1 added to the purchase
   cost, 2 not added, LISAKULU_POOL 0 debit, 1 credit; ART_KMS_ERI the
   special VAT treatment (0 none, 1 new means of transport, 2 second-hand
   goods, 3 special scheme to be specified, 31 immovable property,
   32 investment gold, 33 metal waste, 34 precious metal, 36 metal products,
   the last in force from 1 January 2017). PART_ID, PART_ART_ID, MIN_TELLIMUS
   and TELL_KORDSUSE_KOGUS are the single supplier of older data; suppliers
   are kept apart per article. */

CREATE TABLE ART_GRUPP (
  ART_G_ID     INTEGER NOT NULL,
  NIMI         VARCHAR(100),
  NIMI_2       VARCHAR(100),
  NIMI_3       VARCHAR(100),
  KIRJELDUS    BLOB SUB_TYPE TEXT,
  KIRJELDUS_2  BLOB SUB_TYPE TEXT,
  KIRJELDUS_3  BLOB SUB_TYPE TEXT,
  IMG_TYYP     VARCHAR(10),
  IMB_BIN      BLOB SUB_TYPE BINARY,
  CONSTRAINT PK_ART_GRUPP PRIMARY KEY (ART_G_ID)
);

GRANT ALL ON ART_GRUPP TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE ART_ALAMGRUPP (
  ART_SUB_ID   INTEGER NOT NULL,
  ART_G_ID     INTEGER NOT NULL,
  NIMI         VARCHAR(100),
  NIMI_2       VARCHAR(100),
  NIMI_3       VARCHAR(100),
  KIRJELDUS    BLOB SUB_TYPE TEXT,
  KIRJELDUS_2  BLOB SUB_TYPE TEXT,
  KIRJELDUS_3  BLOB SUB_TYPE TEXT,
  IMG_TYYP     VARCHAR(10),
  IMB_BIN      BLOB SUB_TYPE BINARY,
  CONSTRAINT PK_ART_ALAMGRUPP PRIMARY KEY (ART_SUB_ID),
  CONSTRAINT FK_ART_ALAMGRUPP_GRUPP FOREIGN KEY (ART_G_ID)
    REFERENCES ART_GRUPP (ART_G_ID) ON UPDATE CASCADE
);

GRANT ALL ON ART_ALAMGRUPP TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE ARTIKKEL (
  ART_ID               VARCHAR(20) NOT NULL,
  NIMI                 VARCHAR(100) NOT NULL,
  NIMI_2               VARCHAR(100),
  NIMI_3               VARCHAR(100),
  ART_G_ID             INTEGER,
  ART_SUB_ID           INTEGER,
  ART_G_ID_2           VARCHAR(20),
  ART_G_ID_3           VARCHAR(20),
  YHIK                 VARCHAR(10),
  YHIK_2               VARCHAR(10),
  YHIK_3               VARCHAR(10),
  BAASHIND             NUMERIC(18,4),
  VAL_KOOD             VARCHAR(3),
  JOON_KOOD            VARCHAR(25),
  LADUSTATUD           INTEGER DEFAULT 1 NOT NULL,
  ON_AKTIIVNE          INTEGER DEFAULT 1,
  ART_AVALIK           SMALLINT DEFAULT 1,
  ART_KASUTUS          SMALLINT DEFAULT 0,
  ARVESTUS_MEETOD      SMALLINT DEFAULT 0,
  ART_KONT_KLASS_ID    INTEGER,
  MIN_KOGUS            NUMERIC(18,4),
  MIN_TELLIMUS         NUMERIC(18,4),
  TELL_KORDSUSE_KOGUS  NUMERIC(18,4),
  PART_ID              INTEGER,
  PART_ART_ID          VARCHAR(30),
  PAKENDAB_ID          VARCHAR(20),
  PAKENDAV_KOGUS       NUMERIC(18,4),
  LISAKULU_KONTO       VARCHAR(10),
  LISAKULU_OPT         INTEGER DEFAULT 0,
  LISAKULU_POOL        INTEGER DEFAULT 0,
  CN8                  VARCHAR(10),
  KN_YHIK_KOOD         VARCHAR(3),
  KN_YHIK_KOEF         NUMERIC(18,6),
  RIIGI_KOOD_P         VARCHAR(10),
  YHIKU_NETOKAAL       NUMERIC(18,4),
  YHIKU_BRUTOKAAL      NUMERIC(18,4),
  MAHUB_PAKIAUTOMAATI  SMALLINT DEFAULT 0,
  VAJAB_ERITRANSPORTI  SMALLINT DEFAULT 0,
  KIRJELDUS            BLOB SUB_TYPE TEXT,
  KIRJELDUS_2          BLOB SUB_TYPE TEXT,
  KIRJELDUS_3          BLOB SUB_TYPE TEXT,
  TRYKI_KIRJELDUS      INTEGER DEFAULT 0,
  PARTII_KOHUSTUSLIK   INTEGER DEFAULT 0,
  VALI_ALATI_PARTII    INTEGER DEFAULT 0,
  ART_KMS_ERI          INTEGER DEFAULT 0,
  ART_SAILIVUSAEG      INTEGER,
  TEGEVUSALA_KOOD      VARCHAR(25),
  EMTAK_KOOD           VARCHAR(25),
  AGENT_ID             INTEGER,
  PROJEKT_ID           INTEGER,
  OBJKL_KOOD           VARCHAR(25),
  LEPING_ID            INTEGER,
  ART_TOOTJA_BRAND     VARCHAR(100),
  BAASARTIKKEL         SMALLINT DEFAULT 0,
  BAAS_ART_ID          VARCHAR(20),
  SELGITUS_OMALE       BLOB SUB_TYPE TEXT,
  IMG_TYYP             CHAR(10),
  CONSTRAINT PK_ARTIKKEL PRIMARY KEY (ART_ID)
);

GRANT ALL ON ARTIKKEL TO ROLE ADMINN, ROLE ACCOUNTANT;

/* The VAT codes of an article by country and date. An article's code may
   change (the article card renames it), its rates follow. */

CREATE SEQUENCE GEN_ART_KM_MAARAD_ID;
GRANT USAGE ON SEQUENCE GEN_ART_KM_MAARAD_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE ART_KM_MAARAD (
  ART_KM_MAARAD_ID    INTEGER NOT NULL,
  ART_ID              VARCHAR(20) NOT NULL,
  KM_KOOD             VARCHAR(10) NOT NULL,
  ART_KM_ALATES_KUUP  DATE,
  CONSTRAINT PK_ART_KM_MAARAD PRIMARY KEY (ART_KM_MAARAD_ID),
  CONSTRAINT FK_ART_KM_MAARAD_ART FOREIGN KEY (ART_ID)
    REFERENCES ARTIKKEL (ART_ID) ON UPDATE CASCADE ON DELETE CASCADE
);

CREATE INDEX ART_KM_MAARAD_KOOD ON ART_KM_MAARAD (KM_KOOD);

GRANT ALL ON ART_KM_MAARAD TO ROLE ADMINN, ROLE ACCOUNTANT;

SET TERM ^ ;

/* The VAT rate of an article in force in a country on a date: of the
   article's rows whose code belongs to the country, the one with the
   latest start date not after the date (a row without a start date is in
   force from the beginning, so any dated row in force outranks it). No
   row when the article has no rate there.

   With ANNA_JARGMINE = 1 also ART_KM_ALATES_KUUP_NEXT: the start date of
   the article's next rate in that country after the date, empty when none.
   ART_KMS_ERI is the article's special VAT treatment as it applies on the
   date: treatment 36 (metal products) exists from 1 January 2017 and
   counts as none before that. An empty date means today. */
CREATE PROCEDURE GET_ART_KM_MAAR (
  ART_ID         VARCHAR(20),
  RIIGI_KOOD     VARCHAR(10),
  KUUP           DATE,
  ANNA_JARGMINE  SMALLINT = 0)
RETURNS (
  KM_ID                    INTEGER,
  ART_KM_MAARAD_ID         INTEGER,
  KM_MAAR                  NUMERIC(9,4),
  ART_KM_ALATES_KUUP       DATE,
  ART_KM_ALATES_KUUP_NEXT  DATE,
  ART_KMS_ERI              INTEGER)
AS
DECLARE V_ID INTEGER;
DECLARE V_ALATES DATE;
DECLARE V_KOOD VARCHAR(10);
DECLARE V_KM_ID INTEGER;
DECLARE V_MAAR NUMERIC(9,4);
BEGIN
  IF (KUUP IS NULL) THEN KUUP = CURRENT_DATE;
  /* The article's own few rows by its key, the best kept as they come:
     a join from the rates would read, for each rate of the country, every
     article's row of its code and sort what it found. A row outranks the
     one kept by a later start date (a dated one any undated one), on the
     same start date by a later id; only a row whose code the country has
     is kept, with that rate. */
  FOR SELECT AKM.ART_KM_MAARAD_ID, AKM.ART_KM_ALATES_KUUP, AKM.KM_KOOD FROM ART_KM_MAARAD AKM
       WHERE AKM.ART_ID = :ART_ID
         AND (AKM.ART_KM_ALATES_KUUP IS NULL OR AKM.ART_KM_ALATES_KUUP <= :KUUP)
        INTO :V_ID, :V_ALATES, :V_KOOD
  DO
    IF (ART_KM_MAARAD_ID IS NULL
        OR (V_ALATES IS NOT NULL AND (ART_KM_ALATES_KUUP IS NULL OR V_ALATES > ART_KM_ALATES_KUUP))
        OR (V_ALATES IS NOT DISTINCT FROM ART_KM_ALATES_KUUP AND V_ID > ART_KM_MAARAD_ID)) THEN
    BEGIN
      V_KM_ID = NULL;
      SELECT FIRST 1 KM.KM_ID, KM.MAAR FROM KM_MAARAD KM
       WHERE KM.KOOD = :V_KOOD AND KM.RIIGI_KOOD = :RIIGI_KOOD
        INTO :V_KM_ID, :V_MAAR;
      IF (V_KM_ID IS NOT NULL) THEN
      BEGIN
        ART_KM_MAARAD_ID = V_ID;
        ART_KM_ALATES_KUUP = V_ALATES;
        KM_ID = V_KM_ID;
        KM_MAAR = V_MAAR;
      END
    END
  IF (ART_KM_MAARAD_ID IS NULL) THEN EXIT;

  ART_KM_ALATES_KUUP_NEXT = NULL;
  IF (ANNA_JARGMINE = 1) THEN
    FOR SELECT AKM.ART_KM_ALATES_KUUP, AKM.KM_KOOD FROM ART_KM_MAARAD AKM
         WHERE AKM.ART_ID = :ART_ID AND AKM.ART_KM_ALATES_KUUP > :KUUP
          INTO :V_ALATES, :V_KOOD
    DO
      IF ((ART_KM_ALATES_KUUP_NEXT IS NULL OR V_ALATES < ART_KM_ALATES_KUUP_NEXT)
          AND EXISTS (SELECT 1 FROM KM_MAARAD KM WHERE KM.KOOD = :V_KOOD AND KM.RIIGI_KOOD = :RIIGI_KOOD)) THEN
        ART_KM_ALATES_KUUP_NEXT = V_ALATES;

  ART_KMS_ERI = NULL;
  SELECT A.ART_KMS_ERI FROM ARTIKKEL A WHERE A.ART_ID = :ART_ID
    INTO :ART_KMS_ERI;
  IF (ART_KMS_ERI = 36 AND KUUP < DATE '2017-01-01') THEN ART_KMS_ERI = 0;
  SUSPEND;
END^

SET TERM ; ^

GRANT EXECUTE ON PROCEDURE GET_ART_KM_MAAR TO ROLE ADMINN, ROLE ACCOUNTANT;
