/* Company database: the floor of entry numbers. KANDE_NUMERDAJA holds one
   row: the highest number given before the entries were numbered from the
   journal itself. POST_KANNE (071_entrylife.sql) numbers a new entry one
   above both this and the highest number in the journal, so that a
   database that drew its numbers from a sequence gives none of them again,
   also where the entry that had it is gone. A new database starts from its
   entries; tolvar-admin install moves an older one past its sequence.

   The posting only reads the row; no role writes it (the writers' roles
   read it, to see where the numbering stands), and the reader has no
   right on it (990_readerrights.sql leaves it out). */

CREATE TABLE KANDE_NUMERDAJA (
  ID          SMALLINT DEFAULT 1 NOT NULL,
  VIIMANE_NR  INTEGER NOT NULL,
  CONSTRAINT PK_KANDE_NUMERDAJA PRIMARY KEY (ID),
  CONSTRAINT KANDE_NUMERDAJA_YKS CHECK (ID = 1)
);

GRANT SELECT ON KANDE_NUMERDAJA TO ROLE ADMINN, ROLE ACCOUNTANT;

INSERT INTO KANDE_NUMERDAJA (ID, VIIMANE_NR)
SELECT 1, COALESCE(MAX(H.KANDE_NR), 0) FROM KANDE_HEAD H;
