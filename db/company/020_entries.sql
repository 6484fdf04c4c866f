/* Company database: the journal's entry tables. An entry number has
   versions (KANDE_HEAD.STATE 0 valid, 1 corrected, 2 deleted, 3 being
   edited, 4 being corrected, 5 new); its rows carry the amounts in the base
   currency (D_SUM, K_SUM) and in the row currency (D_SUM_VAL, K_SUM_VAL)
   with the dimensions of the posting, the unused side holding 0. Later
   scripts add what their lists and procedures read. */

CREATE SEQUENCE REA_ID_GEN;

CREATE TABLE KANDE_HEAD (
  HEAD_ID             INTEGER NOT NULL,
  KANDE_NR            INTEGER NOT NULL,
  VERSIOON            INTEGER DEFAULT 1 NOT NULL,
  STATE               INTEGER DEFAULT 0 NOT NULL,
  MADE_BY             VARCHAR(30) DEFAULT CURRENT_USER,
  MADE                TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  KANDE_KUUP          DATE,
  DOK_KUUP            DATE,
  MAKSE_KUUP          DATE,
  DOK_TYYP            CHAR(10),
  TEH_LIIK            VARCHAR(10),
  DELETED_BY          VARCHAR(30),
  DELETED             TIMESTAMP,
  KANDE_SELGITUS      VARCHAR(250),
  DOK_NR              INTEGER,
  PROJEKT_ID          INTEGER,
  VAL_KOOD            VARCHAR(3),
  DOK_TEG_NR          VARCHAR(25),
  DOK_TEG_NIMI        VARCHAR(50),
  PART_NIMI           VARCHAR(70),
  IMP_SESS_ID         INTEGER,
  EXT_DOK_ID          VARCHAR(30),
  PARANDUS_KANDELE    INTEGER,
  PARANDATUD_KANDEGA  INTEGER,
  PARITOLU            SMALLINT,
  PVAL_KOOD           VARCHAR(3),
  CONSTRAINT PK_KANDE_HEAD PRIMARY KEY (HEAD_ID)
);

CREATE TABLE KANDE_READ (
  REA_ID             INTEGER NOT NULL,
  HEAD_ID            INTEGER NOT NULL,
  KONTO_NR           VARCHAR(10) NOT NULL,
  ALLKONTO_NR        INTEGER,
  ARVE_ID            INTEGER,
  ISIK_ID            INTEGER,
  LEPING_ID          INTEGER,
  PROJEKT_ID         INTEGER,
  VAL_KOOD           VARCHAR(3),
  D_SUM              NUMERIC(18,4) DEFAULT 0,
  K_SUM              NUMERIC(18,4) DEFAULT 0,
  D_SUM_VAL          NUMERIC(18,4) DEFAULT 0,
  K_SUM_VAL          NUMERIC(18,4) DEFAULT 0,
  REA_SELGITUS       VARCHAR(250),
  STATE              INTEGER DEFAULT 0,
  RVK_ID             VARCHAR(10),
  KM_KOOD            VARCHAR(10),
  RIIGI_KOOD         VARCHAR(10),
  PVK_KOOD           VARCHAR(10),
  R_ALLIKAS_KOOD     VARCHAR(10),
  R_RAHAVOO_KOOD     VARCHAR(10),
  R_TEGEVUSALA_KOOD  VARCHAR(10),
  R_TEH_PART_KOOD    VARCHAR(10),
  OMAKAPIT_KOOD      VARCHAR(25),
  OBJKL_KOOD         VARCHAR(25),
  TEGEVUSALA_KOOD    VARCHAR(25),
  EMTAK_KOOD         VARCHAR(25),
  MM_KOOD            VARCHAR(20),
  PVAL_KOOD          VARCHAR(3),
  KANDE_KUUP         DATE,
  KANDE_NR           INTEGER,
  VERSIOON           INTEGER,
  DOK_KUUP           DATE,
  MAKSE_KUUP         DATE,
  DOK_TYYP           CHAR(10),
  TEH_LIIK           VARCHAR(10),
  DOK_NR             INTEGER,
  RES_KUUP           DATE,
  CONSTRAINT PK_KANDE_READ PRIMARY KEY (REA_ID)
);

CREATE INDEX KANDE_HEAD_KANDE_NR_IDX ON KANDE_HEAD (KANDE_NR);
CREATE INDEX KANDE_READ_HEAD_ID_IDX ON KANDE_READ (HEAD_ID);

/* A row carries its amount on one side; the other side holds 0, whoever
   wrote the row (the entry module's field rules empty it while a row is
   typed). A side whose twin is empty too is left as it is: a row without
   any amount is the posting checks' to refuse, not one to read as 0. */
SET TERM ^ ;
CREATE TRIGGER KANDE_READ_SUMMAD FOR KANDE_READ ACTIVE BEFORE INSERT OR UPDATE POSITION 5 AS
BEGIN
  IF (NEW.D_SUM_VAL IS NULL AND NEW.K_SUM_VAL IS NOT NULL) THEN NEW.D_SUM_VAL = 0;
  IF (NEW.K_SUM_VAL IS NULL AND NEW.D_SUM_VAL IS NOT NULL) THEN NEW.K_SUM_VAL = 0;
  IF (NEW.D_SUM IS NULL AND NEW.K_SUM IS NOT NULL) THEN NEW.D_SUM = 0;
  IF (NEW.K_SUM IS NULL AND NEW.D_SUM IS NOT NULL) THEN NEW.K_SUM = 0;
END^
SET TERM ; ^

GRANT USAGE ON SEQUENCE REA_ID_GEN TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT ALL ON KANDE_HEAD TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT ALL ON KANDE_READ TO ROLE ADMINN, ROLE ACCOUNTANT;
