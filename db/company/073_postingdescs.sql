/* Company database: posting descriptions kept for this company. A row is
   one description: its stream (KONT_SISU) and its name; the transaction
   kinds point at it by KONT_ID. The common database keeps a table of the
   same content for descriptions shared by all companies. */

CREATE SEQUENCE KONT_ID_GEN;

CREATE TABLE KONTEERINGUD (
  KONT_ID     INTEGER NOT NULL,
  KONT_SISU   BLOB SUB_TYPE 0,
  KONTO_NIMI  VARCHAR(100),
  LAST_MOD    TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_KONTEERINGUD PRIMARY KEY (KONT_ID)
);

GRANT USAGE ON SEQUENCE KONT_ID_GEN TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT ALL ON KONTEERINGUD TO ROLE ADMINN, ROLE ACCOUNTANT;
