/* Company database, installed only for a company that sells through a web
   shop (opening a company looks for W_ORDER_HEAD: HasWebShopOrders; the
   shop is on when the company also has its key, FIRMAD.WSHOP_APIKEY). Not
   run when a company database is made.

   The shop's back end writes these tables: an order's head, its rows, its
   payments and its VAT groups. The programs never insert or delete an
   order; the warehouse program writes back only four columns of a head:
   L_DOK_HEAD_ID (the goods issue made of the order), ETTEM_L_DOK_HEAD_ID
   (its prepayment notice), ORDER_STATE and ADDITIONAL_ID (the reference
   number, when the shop sent none). The master data also moves
   PART_KOHT_ID when a partner's place is replaced. The registers that tell
   the program how to read an order (W_ORDER_TYPES, W_PAYMENT_METHODS,
   W_TRANSPORT_METHODS) are in 068_webshop.sql.

   W_ORDER_HEAD: ORDER_STATE 0 new, 1 waiting for the prepayment, 2 done,
   3 fell through. ORDER_TYPE names a W_ORDER_TYPES row; an order without
   one is made by the row marked KASUTA_VAIKIMISI. REA_HINNAD_KMGA says
   whether the rows' HIND and KOKKU include VAT (1) or not (0); null when
   the shop does not say. ORDER_SOURCE, INVOICE_REQUIRED and LAST_MODIFIED
   are the back end's own. Amounts are in VAL_KOOD.

   W_ORDER_ITEMS: one row per article, in REA_NR order; the _KM amounts
   include VAT. LAHTE_LADU and SIHT_LADU of a row, when set, override the
   head's.

   W_ORDER_PAYMENTS: what the customer paid, through which of the shop's
   payment methods. W_ORDER_VAT: the order's VAT by rate, as the shop
   counted it; documents count their own VAT from their rows. */

CREATE SEQUENCE GEN_W_ORDER_HEAD_ID;
CREATE SEQUENCE GEN_W_ORDER_ITEMS_ID;
CREATE SEQUENCE GEN_W_ORDER_PAYMENTS_ID;
CREATE SEQUENCE GEN_W_ORDER_VAT_ID;
GRANT USAGE ON SEQUENCE GEN_W_ORDER_HEAD_ID TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT USAGE ON SEQUENCE GEN_W_ORDER_ITEMS_ID TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT USAGE ON SEQUENCE GEN_W_ORDER_PAYMENTS_ID TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT USAGE ON SEQUENCE GEN_W_ORDER_VAT_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE W_ORDER_HEAD (
  W_ORDER_HEAD_ID         INTEGER NOT NULL,
  DOK_NR                  INTEGER,
  DOK_SEERIA              INTEGER,
  DOK_KUUP                DATE,
  ORDER_STATE             SMALLINT DEFAULT 0,
  PART_ID                 INTEGER,
  PART_KOHT_ID            INTEGER,
  ISIK_ID                 INTEGER,
  MAKSE_T_ID              INTEGER,
  TARNE_T_ID              INTEGER,
  HK_ID                   INTEGER,
  VAL_KOOD                CHAR(3),
  KAUBAD_KOKKU            NUMERIC(18,4),
  KOKKU_KM_TA             NUMERIC(18,4),
  KAIBEMAKS               NUMERIC(18,4),
  YMARDUS                 NUMERIC(18,4),
  KOIK_KOKKU              NUMERIC(18,4),
  MAKSTUD                 NUMERIC(18,4),
  SELGITUS                VARCHAR(250),
  W_TRANSPORT_METHODS_ID  VARCHAR(20),
  TRANSPORT_NOTES         VARCHAR(200),
  ADDITIONAL_ID           VARCHAR(30),
  LAHTE_LADU              INTEGER,
  SIHT_LADU               INTEGER,
  REA_HINNAD_KMGA         SMALLINT,
  ORDER_TYPE              VARCHAR(20),
  ORDER_SOURCE            VARCHAR(50),
  INVOICE_REQUIRED        SMALLINT,
  LAST_MODIFIED           TIMESTAMP,
  L_DOK_HEAD_ID           INTEGER,
  ETTEM_L_DOK_HEAD_ID     INTEGER,
  CONSTRAINT PK_W_ORDER_HEAD PRIMARY KEY (W_ORDER_HEAD_ID)
);

/* The orders window lists a period's orders, or one customer's. */
CREATE INDEX W_ORDER_HEAD_KUUP ON W_ORDER_HEAD (DOK_KUUP);
CREATE INDEX W_ORDER_HEAD_PARTNER ON W_ORDER_HEAD (PART_ID);

GRANT ALL ON W_ORDER_HEAD TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE W_ORDER_ITEMS (
  W_ORDER_ITEM_ID   INTEGER NOT NULL,
  W_ORDER_HEAD_ID   INTEGER NOT NULL,
  REA_NR            INTEGER,
  ART_ID            VARCHAR(20),
  LISASTR           VARCHAR(250),
  KOGUS             NUMERIC(18,4),
  HIND              NUMERIC(18,6),
  KOKKU             NUMERIC(18,4),
  SOODUSTUS         NUMERIC(18,4),
  KOKKU_SOOD        NUMERIC(18,4),
  KM_MAKSUST        NUMERIC(18,4),
  KM_ID             INTEGER,
  HIND_KM           NUMERIC(18,6),
  KOKKU_KM          NUMERIC(18,4),
  KOKKU_SOOD_KM     NUMERIC(18,4),
  LAHTE_LADU        INTEGER,
  SIHT_LADU         INTEGER,
  CONSTRAINT PK_W_ORDER_ITEMS PRIMARY KEY (W_ORDER_ITEM_ID),
  CONSTRAINT FK_W_ORDER_ITEMS_HEAD FOREIGN KEY (W_ORDER_HEAD_ID)
    REFERENCES W_ORDER_HEAD (W_ORDER_HEAD_ID) ON DELETE CASCADE
);

GRANT ALL ON W_ORDER_ITEMS TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE W_ORDER_PAYMENTS (
  W_ORDER_PAYMENTS_ID  INTEGER NOT NULL,
  W_ORDER_HEAD_ID      INTEGER NOT NULL,
  PAYMENT_TIME         TIMESTAMP,
  AMOUNT               NUMERIC(18,4),
  VAL_KOOD             CHAR(3),
  PAYMENT_METHODS_ID   VARCHAR(20),
  BANK_REF             VARCHAR(100),
  CONSTRAINT PK_W_ORDER_PAYMENTS PRIMARY KEY (W_ORDER_PAYMENTS_ID),
  CONSTRAINT FK_W_ORDER_PAYMENTS_HEAD FOREIGN KEY (W_ORDER_HEAD_ID)
    REFERENCES W_ORDER_HEAD (W_ORDER_HEAD_ID) ON DELETE CASCADE
);

GRANT ALL ON W_ORDER_PAYMENTS TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE W_ORDER_VAT (
  W_ORDER_VAT_ID    INTEGER NOT NULL,
  W_ORDER_HEAD_ID   INTEGER NOT NULL,
  KM_ID             INTEGER,
  ALUNE_SUMMA       NUMERIC(18,4),
  MAKSU_SUMMA       NUMERIC(18,4),
  CONSTRAINT PK_W_ORDER_VAT PRIMARY KEY (W_ORDER_VAT_ID),
  CONSTRAINT FK_W_ORDER_VAT_HEAD FOREIGN KEY (W_ORDER_HEAD_ID)
    REFERENCES W_ORDER_HEAD (W_ORDER_HEAD_ID) ON DELETE CASCADE
);

GRANT ALL ON W_ORDER_VAT TO ROLE ADMINN, ROLE ACCOUNTANT;
