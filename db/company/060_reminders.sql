/* Company database: payment reminder letters and collection-problem memos.

   RES_MK_LIIGID: the kinds of letters, with the letter's text, the text on
   the cost invoice, the print form (TRYKIVORM_OMA 2 the company's, 1 the
   common database's) and the name in three languages; the cost invoice's
   transaction kind and article; from how many unpaid invoices
   (ALATES_VOLAS_ARVEID), for which debt state (VOLA_SEIS_KOOD) and, in an
   accounting service firm, for partners with a stopped contract
   (LEPING_PEATATUD 1) a kind applies; E_MAIL_PRIORITY 3 normal, 2 high,
   1 highest.

   RES_MK_HEAD: one letter to a partner, stating its debts in VAL_KOOD as of
   KUUPAEV_SEISUGA, with the cost invoice L_DOK_HEAD_ID_MK when one was made.
   RES_MK_READ: the debts a letter lists (DOK_SUMMA, KAETUD the part paid as
   of the letter's date, RES_KUUP the due date). RES_MK_LOG: what was done
   with a letter (TOIMING 1 e-mail, 2 handed to the mail program, 3 printed,
   4 previewed, 5 saved to a file).

   LAEK_PROB_MEMO_HEAD: a memo on a collection problem; DELETED marks a memo
   withdrawn.

   L_DOK_HEAD: the head of a warehouse document (one row per version;
   amounts ending in _VAL are in the document's currency VAL_KOOD, the
   others in the base currency PVAL_KOOD); the letters' cost invoices are
   such documents. PARTN_AGENDID: the sales agents among the partners. */

CREATE TABLE RES_MK_LIIGID (
  RES_MK_LIIGID_ID      VARCHAR(30) NOT NULL,
  RES_MK_LIIGID_NIMI    VARCHAR(100) NOT NULL,
  RES_MK_LIIGID_NIMI_2  VARCHAR(100),
  RES_MK_LIIGID_NIMI_3  VARCHAR(100),
  TEKST_KIRJAL          VARCHAR(1000),
  TEKST_KIRJAL_2        VARCHAR(1000),
  TEKST_KIRJAL_3        VARCHAR(1000),
  TEKST_ARVEL           VARCHAR(100),
  TEKST_ARVEL_2         VARCHAR(100),
  TEKST_ARVEL_3         VARCHAR(100),
  ALATES_VOLAS_ARVEID   SMALLINT,
  TEH_LIIK_KOOD         VARCHAR(10),
  ART_ID                VARCHAR(20),
  TRYKIVORM_ID          INTEGER,
  TRYKIVORM_ID_2        INTEGER,
  TRYKIVORM_ID_3        INTEGER,
  TRYKIVORM_OMA         SMALLINT,
  TRYKIVORM_OMA_2       SMALLINT,
  TRYKIVORM_OMA_3       SMALLINT,
  E_MAIL_READ_RECEIPT   SMALLINT DEFAULT 0,
  E_MAIL_PRIORITY       SMALLINT DEFAULT 3,
  VOLA_SEIS_KOOD        VARCHAR(15),
  LEPING_PEATATUD       SMALLINT DEFAULT 0,
  CONSTRAINT PK_RES_MK_LIIGID PRIMARY KEY (RES_MK_LIIGID_ID)
);

GRANT ALL ON RES_MK_LIIGID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE SEQUENCE GEN_RES_MK_HEAD_ID;
GRANT USAGE ON SEQUENCE GEN_RES_MK_HEAD_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE RES_MK_HEAD (
  RES_MK_HEAD_ID    INTEGER NOT NULL,
  RES_MK_LIIGID_ID  VARCHAR(30),
  KIRJA_LIIK        INTEGER,
  KUUPAEV_SEISUGA   DATE NOT NULL,
  PART_ID           INTEGER NOT NULL,
  MADE              TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  MADE_BY           VARCHAR(30) DEFAULT CURRENT_USER,
  VAL_KOOD          CHAR(3) NOT NULL,
  L_DOK_HEAD_ID_MK  INTEGER,
  CONSTRAINT PK_RES_MK_HEAD PRIMARY KEY (RES_MK_HEAD_ID)
);

CREATE INDEX RES_MK_HEAD_PART_ID ON RES_MK_HEAD (PART_ID);

GRANT ALL ON RES_MK_HEAD TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE SEQUENCE GEN_RES_MK_READ_ID;
GRANT USAGE ON SEQUENCE GEN_RES_MK_READ_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE RES_MK_READ (
  RES_MK_READ_ID      INTEGER NOT NULL,
  RES_MK_HEAD_ID      INTEGER NOT NULL,
  RES_V_ID            INTEGER NOT NULL,
  ALUSDOK_LIIK        INTEGER NOT NULL,
  ALUSDOK_ID          INTEGER NOT NULL,
  DOK_KUUP            DATE NOT NULL,
  RES_KUUP            DATE NOT NULL,
  DOK_TEG_NIMI        VARCHAR(50) NOT NULL,
  DOK_TEG_NR          VARCHAR(25) NOT NULL,
  DOK_SUMMA           NUMERIC(18,4) NOT NULL,
  KAETUD              NUMERIC(18,4) NOT NULL,
  DOK_SUMMA_VAL       NUMERIC(18,4),
  KAETUD_VAL          NUMERIC(18,4),
  VAL_KOOD            VARCHAR(3),
  KLIENDI_VIIDE       VARCHAR(30),
  SELGITUS            VARCHAR(250),
  ARVUTAME_VIIVISEID  INTEGER,
  VIIVISE_MAAR        NUMERIC(18,4),
  CONSTRAINT PK_RES_MK_READ PRIMARY KEY (RES_MK_READ_ID),
  CONSTRAINT FK_RES_MK_READ_HEAD FOREIGN KEY (RES_MK_HEAD_ID) REFERENCES RES_MK_HEAD (RES_MK_HEAD_ID)
    ON DELETE CASCADE
);

GRANT ALL ON RES_MK_READ TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE SEQUENCE GEN_RES_MK_LOG_ID;
GRANT USAGE ON SEQUENCE GEN_RES_MK_LOG_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE RES_MK_LOG (
  RES_MK_LOG_ID   INTEGER NOT NULL,
  RES_MK_HEAD_ID  INTEGER NOT NULL,
  MADE            TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  MADE_BY         VARCHAR(30) DEFAULT CURRENT_USER,
  TOIMING         SMALLINT NOT NULL,
  SELGITUS        VARCHAR(500),
  CONSTRAINT PK_RES_MK_LOG PRIMARY KEY (RES_MK_LOG_ID),
  CONSTRAINT FK_RES_MK_LOG_HEAD FOREIGN KEY (RES_MK_HEAD_ID) REFERENCES RES_MK_HEAD (RES_MK_HEAD_ID)
    ON DELETE CASCADE
);

GRANT ALL ON RES_MK_LOG TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE SEQUENCE GEN_LAEK_PROB_MEMO_HEAD_ID;
GRANT USAGE ON SEQUENCE GEN_LAEK_PROB_MEMO_HEAD_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE LAEK_PROB_MEMO_HEAD (
  LAEK_PROB_MEM_HEAD_ID  INTEGER NOT NULL,
  KUUPAEV                DATE,
  MADE                   TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  MADE_BY                VARCHAR(30) DEFAULT CURRENT_USER,
  DELETED                TIMESTAMP,
  DELETED_BY             VARCHAR(30),
  PART_ID                INTEGER,
  KONTO_NR               CHAR(10),
  ALLKONTO_NR            INTEGER,
  AGENT_ID               INTEGER,
  TEGEVUSKAVA            BLOB SUB_TYPE TEXT,
  LAEK_PROB_ID           INTEGER,
  KOMMENTAARID           BLOB SUB_TYPE TEXT,
  VAL_KOOD               VARCHAR(3),
  CONSTRAINT PK_LAEK_PROB_MEMO_HEAD PRIMARY KEY (LAEK_PROB_MEM_HEAD_ID)
);

GRANT ALL ON LAEK_PROB_MEMO_HEAD TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE L_DOK_HEAD (
  L_DOK_HEAD_ID                  INTEGER NOT NULL,
  DOK_NR                         INTEGER,
  DOK_SEERIA                     INTEGER,
  DOK_TYYP_KOOD                  CHAR(10),
  TEH_LIIK_KOOD                  CHAR(10),
  DOK_PEREKOND_ID                INTEGER,
  VERSIOON                       INTEGER NOT NULL,
  STATE                          INTEGER,
  MADE                           TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  MADE_BY                        VARCHAR(30) DEFAULT CURRENT_USER,
  DELETED                        TIMESTAMP,
  DELETED_BY                     VARCHAR(30),
  DOK_KUUP                       DATE,
  DOK_KUUP_2                     DATE,
  DOK_KUUP_3                     DATE,
  MAKSUSTAMIS_KUUP               DATE,
  MAKSETAHTAEG                   DATE,
  TARNETAHTAEG                   DATE,
  ETTEMAKS_LAEKUNUD_KUUP         DATE,
  PART_ID                        INTEGER,
  PART_KOHT_ID                   INTEGER,
  MAKSE_T_ID                     INTEGER,
  TARNE_T_ID                     INTEGER,
  LAHTE_LADU                     INTEGER,
  SIHT_LADU                      INTEGER,
  AGENT_ID                       INTEGER,
  HK_ID                          INTEGER,
  LEPING_ID                      INTEGER,
  PROJEKT_ID                     INTEGER,
  ISIK_ID                        INTEGER,
  PANK_ID                        INTEGER,
  TRANSP_LIIK_ID                 INTEGER,
  OBJKL_KOOD                     VARCHAR(25),
  DOK_TEG_NR                     VARCHAR(25),
  DOK_TEG_NIMI                   VARCHAR(50),
  SELGITUS                       VARCHAR(250),
  VIITENUMBER                    VARCHAR(30),
  OSTU_VIIDE                     VARCHAR(30),
  L_DOK_KIRJELDUS1               BLOB SUB_TYPE TEXT,
  L_DOK_KIRJELDUS2               BLOB SUB_TYPE TEXT,
  L_DOK_KIRJELDUS3               BLOB SUB_TYPE TEXT,
  INCOTERM_KOOD                  VARCHAR(10),
  INCOTERM_KOHT                  VARCHAR(100),
  ISTAT_TEH_LIIK_KOOD            VARCHAR(3),
  W_TRANSPORT_METHODS_ID         VARCHAR(20),
  TRANSPORT_NOTES                VARCHAR(200),
  VAL_KOOD                       CHAR(3),
  PVAL_KOOD                      VARCHAR(3),
  MUUDAB_LADU                    INTEGER,
  MUUDAB_BRONNI                  INTEGER,
  TAHAB_LAEKUMIST                INTEGER,
  TAHAB_TASUMIST                 INTEGER,
  YMARDA                         INTEGER,
  KANDE_HEAD_ID                  INTEGER,
  KOONDAV_DOK                    INTEGER,
  MASTER_DOK_ID                  INTEGER,
  SEOTUD_R_DOK                   INTEGER,
  KREDITEERITUD_ID               INTEGER,
  ALUSDOK_ID                     INTEGER,
  ALUSDOK_KLASS                  INTEGER,
  RES_OPT                        INTEGER,
  RES_V_ID                       INTEGER,
  RES_LAEK_ID                    INTEGER,
  KAUBAD_KOKKU                   NUMERIC(18,4),
  KAUBAD_KOKKU_VAL               NUMERIC(18,4),
  SOETUSE_LISAKULUD              NUMERIC(18,4),
  SOETUSE_LISAKULUD_VAL          NUMERIC(18,4),
  MUUD_LISAKULUD                 NUMERIC(18,4),
  MUUD_LISAKULUD_VAL             NUMERIC(18,4),
  YLD_KULUD                      NUMERIC(18,4),
  YLD_KULUD_VAL                  NUMERIC(18,4),
  KOKKU_KM_TA                    NUMERIC(18,4),
  KOKKU_KM_TA_VAL                NUMERIC(18,4),
  KAIBEMAKS                      NUMERIC(18,4),
  KAIBEMAKS_VAL                  NUMERIC(18,4),
  YMARDUS                        NUMERIC(18,4),
  YMARDUS_VAL                    NUMERIC(18,4),
  KOIK_KOKKU                     NUMERIC(18,4),
  KOIK_KOKKU_VAL                 NUMERIC(18,4),
  SOODUSTUS                      NUMERIC(18,4),
  KAUBA_SOETUS                   NUMERIC(18,4),
  KOKKU_KM_MAKSUST               NUMERIC(18,4),
  KOKKU_KM_MAKSUST_VAL           NUMERIC(18,4),
  KOKKU_KM_MAKSUST_KAIBEMAKS     NUMERIC(18,4),
  KOKKU_KM_MAKSUST_KAIBEMAKS_VAL NUMERIC(18,4),
  KOKKU_KMGA                     NUMERIC(18,4),
  KOKKU_KMGA_VAL                 NUMERIC(18,4),
  DOK_TASUMISELE_KUULUB          NUMERIC(18,4),
  DOK_TASUMISELE_KUULUB_VAL      NUMERIC(18,4),
  ETTEMAKSU_PROTSENT             NUMERIC(18,4),
  ETTEMAKS                       NUMERIC(18,4),
  ETTEMAKS_VAL                   NUMERIC(18,4),
  ETTEMAKS_LAEKUNUD              NUMERIC(18,4),
  ETTEMAKS_LAEKUNUD_VAL          NUMERIC(18,4),
  ETTEMAKS_LAEKUNUD_KMTA         NUMERIC(18,4),
  ETTEMAKS_LAEKUNUD_KMTA_VAL     NUMERIC(18,4),
  KLIENT_MAKSIS_VAL              NUMERIC(18,4),
  KLIENDILE_TAGASI_VAL           NUMERIC(18,4),
  DOK_KMS_ERI                    SMALLINT DEFAULT 0,
  CONSTRAINT PK_L_DOK_HEAD PRIMARY KEY (L_DOK_HEAD_ID)
);

/* The versions of one document are found by type and number. */
CREATE INDEX L_DOK_HEAD_DOK_NR ON L_DOK_HEAD (DOK_TYYP_KOOD, DOK_NR);
/* The document finder's usual search: a partner's documents of a period. */
CREATE INDEX L_DOK_HEAD_PARTNER ON L_DOK_HEAD (PART_ID, DOK_KUUP);
/* A new document's number reads the highest of its type from the top of
   this index, instead of walking every number the type has given. */
CREATE DESCENDING INDEX L_DOK_HEAD_DOK_NR_DESC ON L_DOK_HEAD (DOK_TYYP_KOOD, DOK_NR);
/* Confirming a version frees the documents it merged; without this index
   every confirmation read all heads. */
CREATE INDEX L_DOK_HEAD_KOONDAV ON L_DOK_HEAD (KOONDAV_DOK);

GRANT ALL ON L_DOK_HEAD TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE VIEW PARTN_AGENDID (PART_ID, KOOD, NIMI, FULL_NAME, SYSNIMI, I_K_ID) AS
  SELECT PART_ID, KOOD, NIMI, FULL_NAME, SYSNIMI, I_K_ID FROM PARTNER WHERE TYYP_KOOD = 2;

GRANT SELECT ON PARTN_AGENDID TO ROLE ADMINN, ROLE ACCOUNTANT;

SET TERM ^ ;

CREATE TRIGGER RES_MK_LOG_BI FOR RES_MK_LOG ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.RES_MK_LOG_ID IS NULL) THEN
    NEW.RES_MK_LOG_ID = NEXT VALUE FOR GEN_RES_MK_LOG_ID;
END^

SET TERM ; ^
