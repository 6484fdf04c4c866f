/* Import definitions of the entry import libraries, one shape in both
   databases: this file is the common database's, and
   db/company/039_imports.sql is a link to it. A company's definitions are
   taken from the general ones. Each definition maps the outside system's
   transaction names (SYS_NIMI) to transaction kinds (038_transkinds.sql).
   PVV_VAHETABEL 1 marks a definition that fills the bank-statement table;
   ARVESTA_TEHINGUID 1 one that reads the transaction mapping. The libraries
   themselves (IMP_DLL, named by DLL_ID) live in the common database only,
   which links the definitions to them in its 040_accounts.sql. */

CREATE GENERATOR GEN_IMP_DEFS_ID;

CREATE TABLE IMP_DEFS (
  IMP_DEF_ID         INTEGER NOT NULL,
  IMP_DEF_NIMI       VARCHAR(50) NOT NULL,
  DLL_ID             CHAR(10),
  PVV_VAHETABEL      INTEGER DEFAULT 0,
  ARVESTA_TEHINGUID  INTEGER DEFAULT 1,
  CONSTRAINT PK_IMP_DEFS PRIMARY KEY (IMP_DEF_ID)
);

CREATE GENERATOR GEN_IMP_TEHINGUD_ID;

CREATE TABLE IMP_TEHINGUD (
  IMP_TEH_ID     INTEGER NOT NULL,
  IMP_DEF_ID     INTEGER NOT NULL,
  SYS_NIMI       VARCHAR(100),
  TEH_LIIK_KOOD  VARCHAR(10),
  SELGITUS       VARCHAR(50),
  CONSTRAINT PK_IMP_TEHINGUD PRIMARY KEY (IMP_TEH_ID),
  CONSTRAINT FK_IMP_TEHINGUD_DEF FOREIGN KEY (IMP_DEF_ID) REFERENCES IMP_DEFS (IMP_DEF_ID)
    ON UPDATE CASCADE ON DELETE CASCADE,
  CONSTRAINT FK_IMP_TEHINGUD_LIIK FOREIGN KEY (TEH_LIIK_KOOD) REFERENCES TEH_LIIK (TEH_LIIK_KOOD)
    ON UPDATE CASCADE
);

GRANT ALL ON IMP_DEFS TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT ALL ON IMP_TEHINGUD TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT USAGE ON GENERATOR GEN_IMP_DEFS_ID TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT USAGE ON GENERATOR GEN_IMP_TEHINGUD_ID TO ROLE ADMINN, ROLE ACCOUNTANT;
