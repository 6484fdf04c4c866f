/* Company database: an entry number names one entry. Of the versions of a
   number only one is in the books (STATE 0, or 4 while it is being
   corrected), and no two entries in the books share a number, however the
   number got there: posted from the sequence, given by an import, or
   written straight into a head. The trigger refuses it in the system's own
   words; the unique index also holds between two transactions that do not
   see each other's numbers. */

CREATE UNIQUE INDEX KANDE_HEAD_KEHTIV_NR ON KANDE_HEAD COMPUTED BY (IIF(STATE IN (0, 4), KANDE_NR, NULL));

SET TERM ^ ;

CREATE TRIGGER KANDE_HEAD_NUMBER FOR KANDE_HEAD ACTIVE BEFORE INSERT OR UPDATE POSITION 20 AS
BEGIN
  IF (NEW.STATE NOT IN (0, 4)) THEN EXIT;
  IF (UPDATING) THEN
    IF (OLD.STATE IN (0, 4) AND NEW.KANDE_NR IS NOT DISTINCT FROM OLD.KANDE_NR) THEN EXIT;
  IF (EXISTS (SELECT 1 FROM KANDE_HEAD H WHERE H.KANDE_NR = NEW.KANDE_NR AND H.STATE IN (0, 4)
      AND H.HEAD_ID <> NEW.HEAD_ID)) THEN
    EXCEPTION E_KANNE 'Kande number ' || NEW.KANDE_NR || ' on juba kasutusel!';
END^

SET TERM ; ^

GRANT SELECT ON KANDE_HEAD TO TRIGGER KANDE_HEAD_NUMBER;
GRANT USAGE ON EXCEPTION E_KANNE TO TRIGGER KANDE_HEAD_NUMBER;
