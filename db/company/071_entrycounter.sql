/* Company database: the counter of entry numbers. KANDE_NUMERDAJA holds one
   row, the last number a posting gave. POST_KANNE (071_entrylife.sql)
   claims the row in the posting's own transaction: a posting that is rolled
   back (refused, its client or the server killed, the disk full) gives its
   number back with everything else it wrote, and the journal keeps no hole.
   The claim holds until the posting transaction ends, so the postings of a
   company are numbered one after the other.

   Only the posting writes the row (its grant is in 071_entrylife.sql); the
   writers' roles read it, to see where the numbering stands, and the
   reader has no right on it (990_readerrights.sql leaves it out). A
   database that had entries before the counter starts past them;
   tolvar-admin install also moves it past the sequence the numbers came
   from before. */

CREATE TABLE KANDE_NUMERDAJA (
  ID          SMALLINT DEFAULT 1 NOT NULL,
  VIIMANE_NR  INTEGER NOT NULL,
  CONSTRAINT PK_KANDE_NUMERDAJA PRIMARY KEY (ID),
  CONSTRAINT KANDE_NUMERDAJA_YKS CHECK (ID = 1)
);

GRANT SELECT ON KANDE_NUMERDAJA TO ROLE ADMINN, ROLE ACCOUNTANT;

INSERT INTO KANDE_NUMERDAJA (ID, VIIMANE_NR)
SELECT 1, COALESCE(MAX(H.KANDE_NR), 0) FROM KANDE_HEAD H;
