/* Company database: the log of currency revaluation runs and the index the
   revaluation balances read.

   A run writes one row when it starts and rewrites its outcome text as it
   goes; the filters are kept as the user typed them, so they are texts. */

CREATE SEQUENCE KORR_LOG_ID_GEN;

CREATE TABLE KORR_LOG (
  KORR_LOG_ID   INTEGER NOT NULL,
  KONTO_NR      VARCHAR(30),
  ALLKONTO_NR   VARCHAR(30),
  VAL_KOOD      VARCHAR(10),
  KURSI_KUUP    DATE,
  LOPU_KUUP     DATE,
  ALGUS_KUUP    DATE,
  KIRJELDUS     VARCHAR(250),
  TEHTUD_KANNE  INTEGER,
  MADE          TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  MADE_BY       VARCHAR(30) DEFAULT CURRENT_USER,
  CONSTRAINT PK_KORR_LOG PRIMARY KEY (KORR_LOG_ID)
);

/* The balances of one account: valid rows (STATE 0) up to the end date.
   Equality on the first two segments and a range on the third, so a run
   reads only the rows of the account it revalues, not the whole journal.
   The last two segments are the ledgers' order within a day: the general
   ledger walks the index and needs no sort of its own. */
CREATE INDEX KANDE_READ_KONTO_SALDO_IDX ON KANDE_READ (KONTO_NR, STATE, KANDE_KUUP, KANDE_NR, REA_ID);

GRANT USAGE ON SEQUENCE KORR_LOG_ID_GEN TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT ALL ON KORR_LOG TO ROLE ADMINN, ROLE ACCOUNTANT;
