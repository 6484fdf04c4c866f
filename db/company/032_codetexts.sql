/* Company database: the posting-problem log of the finance module.

   The entry lists of the same module read the journal's entry tables; those
   belong to the journal's scripts and are only completed, when needed, by
   050_codetexts_late.sql. */

/* Posting problems: one row per document whose entry could not be built
   or posted. The programs write the document's identity, the problem and
   whether it is settled; the time and the user of the row and of its
   settling are the database's. */
CREATE SEQUENCE GEN_KONTER_PROB_ID;
GRANT USAGE ON SEQUENCE GEN_KONTER_PROB_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE KONTER_PROB (
  KP_ID          INTEGER NOT NULL,
  DOK_KLASS      SMALLINT,
  DOK_NR         VARCHAR(30),
  DOK_ID         INTEGER,
  KANNE_ID       INTEGER,
  DOK_TYYP_KOOD  CHAR(10),
  TEH_LIIK_KOOD  CHAR(10),
  ERR_DESC       VARCHAR(200),
  IS_OK          SMALLINT DEFAULT 0 NOT NULL,
  MADE           TIMESTAMP,
  MADE_BY        VARCHAR(30),
  OK_MADE        TIMESTAMP,
  OK_MADE_BY     VARCHAR(30),
  CONSTRAINT PK_KONTER_PROB PRIMARY KEY (KP_ID)
);

GRANT ALL ON KONTER_PROB TO ROLE ADMINN, ROLE ACCOUNTANT;

SET TERM ^ ;

/* Writers that leave out the key (the document modules' insert statement)
   get one from the generator. */
CREATE TRIGGER KONTER_PROB_BI FOR KONTER_PROB
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.KP_ID IS NULL) THEN
    NEW.KP_ID = GEN_ID(GEN_KONTER_PROB_ID, 1);
  IF (NEW.IS_OK IS NULL) THEN
    NEW.IS_OK = 0;
  NEW.MADE = CURRENT_TIMESTAMP;
  NEW.MADE_BY = LEFT(CURRENT_USER, 30);
  IF (NEW.IS_OK > 0) THEN
  BEGIN
    NEW.OK_MADE = NEW.MADE;
    NEW.OK_MADE_BY = NEW.MADE_BY;
  END
  ELSE
  BEGIN
    NEW.OK_MADE = NULL;
    NEW.OK_MADE_BY = NULL;
  END
END^

/* Who settled a problem and when is taken at the moment the flag turns on;
   turning it off again forgets them. The row's own time and user stay. */
CREATE TRIGGER KONTER_PROB_BU FOR KONTER_PROB
ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
  NEW.MADE = OLD.MADE;
  NEW.MADE_BY = OLD.MADE_BY;
  IF (NEW.IS_OK IS NULL) THEN
    NEW.IS_OK = 0;
  IF (NEW.IS_OK > 0 AND NOT (OLD.IS_OK > 0)) THEN
  BEGIN
    NEW.OK_MADE = CURRENT_TIMESTAMP;
    NEW.OK_MADE_BY = LEFT(CURRENT_USER, 30);
  END
  ELSE IF (NEW.IS_OK > 0) THEN
  BEGIN
    NEW.OK_MADE = OLD.OK_MADE;
    NEW.OK_MADE_BY = OLD.OK_MADE_BY;
  END
  ELSE
  BEGIN
    NEW.OK_MADE = NULL;
    NEW.OK_MADE_BY = NULL;
  END
END^

SET TERM ; ^
