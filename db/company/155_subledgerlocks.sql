/* Company database: what the warehouse lock (module 1) keeps of the
   warehouse program's own receivables and payables (128_warehousesubledger.sql).

   A debt (RES_VOLAD) or a receipt or payment (RES_LAEK) that the
   confirmation of a cash document (ALUSDOK_LIIK 1) or a warehouse document
   (2) wrote, dated on or before the lock, is closed as its document is: it
   is neither added nor deleted, and its date, due date, amounts, currency,
   side, partner and document stay what the document gave, whoever writes,
   with the lock text. What is settled of it later (KAETUD, KASUTATUD, kept
   by the allocations), its texts, its contract and the penalty settings
   for the days to come stay open. The rows typed in (0) or made of a bank
   statement (7) are not a warehouse document's and stay as they were.

   The lock is asked of PERIOOD_LAHTI as a statement of its own, as the
   asset locks do, so that the period locks' objects can be made again over
   an installation without depending on these triggers. Made again by
   install over an older company database that lacks them
   (programs/tolvar-admin/install.cpp). */

SET TERM ^ ;

CREATE OR ALTER TRIGGER RES_VOLAD_LUKK FOR RES_VOLAD ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10 AS
DECLARE V_LUKK VARCHAR(60) = 'EXECUTE PROCEDURE PERIOOD_LAHTI(1, ?)';
BEGIN
  IF (UPDATING) THEN
    IF (NEW.RES_V_ID IS NOT DISTINCT FROM OLD.RES_V_ID AND NEW.DOK_KUUP IS NOT DISTINCT FROM OLD.DOK_KUUP
        AND NEW.RES_KUUP IS NOT DISTINCT FROM OLD.RES_KUUP
        AND NEW.DOK_KOKKU_SUMMA IS NOT DISTINCT FROM OLD.DOK_KOKKU_SUMMA
        AND NEW.DOK_SUMMA IS NOT DISTINCT FROM OLD.DOK_SUMMA
        AND NEW.ALUSDOK_LIIK IS NOT DISTINCT FROM OLD.ALUSDOK_LIIK
        AND NEW.ALUSDOK_ID IS NOT DISTINCT FROM OLD.ALUSDOK_ID AND NEW.VAL_KOOD IS NOT DISTINCT FROM OLD.VAL_KOOD
        AND NEW.RES_OPT IS NOT DISTINCT FROM OLD.RES_OPT AND NEW.PART_ID IS NOT DISTINCT FROM OLD.PART_ID) THEN
      EXIT;
  IF (NOT INSERTING) THEN
    IF (OLD.ALUSDOK_LIIK IN (1, 2)) THEN EXECUTE STATEMENT (:V_LUKK) (OLD.DOK_KUUP);
  IF (NOT DELETING) THEN
    IF (NEW.ALUSDOK_LIIK IN (1, 2)) THEN EXECUTE STATEMENT (:V_LUKK) (NEW.DOK_KUUP);
END^

CREATE OR ALTER TRIGGER RES_LAEK_LUKK FOR RES_LAEK ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10 AS
DECLARE V_LUKK VARCHAR(60) = 'EXECUTE PROCEDURE PERIOOD_LAHTI(1, ?)';
BEGIN
  IF (UPDATING) THEN
    IF (NEW.RES_LAEK_ID IS NOT DISTINCT FROM OLD.RES_LAEK_ID AND NEW.DOK_KUUP IS NOT DISTINCT FROM OLD.DOK_KUUP
        AND NEW.RES_KUUP IS NOT DISTINCT FROM OLD.RES_KUUP
        AND NEW.DOK_KOKKU_SUMMA IS NOT DISTINCT FROM OLD.DOK_KOKKU_SUMMA
        AND NEW.DOK_SUMMA IS NOT DISTINCT FROM OLD.DOK_SUMMA
        AND NEW.ALUSDOK_LIIK IS NOT DISTINCT FROM OLD.ALUSDOK_LIIK
        AND NEW.ALUSDOK_ID IS NOT DISTINCT FROM OLD.ALUSDOK_ID
        AND NEW.ALUSDOK_REA_ID IS NOT DISTINCT FROM OLD.ALUSDOK_REA_ID
        AND NEW.VAL_KOOD IS NOT DISTINCT FROM OLD.VAL_KOOD AND NEW.RES_OPT IS NOT DISTINCT FROM OLD.RES_OPT
        AND NEW.PART_ID IS NOT DISTINCT FROM OLD.PART_ID) THEN
      EXIT;
  IF (NOT INSERTING) THEN
    IF (OLD.ALUSDOK_LIIK IN (1, 2)) THEN EXECUTE STATEMENT (:V_LUKK) (OLD.DOK_KUUP);
  IF (NOT DELETING) THEN
    IF (NEW.ALUSDOK_LIIK IN (1, 2)) THEN EXECUTE STATEMENT (:V_LUKK) (NEW.DOK_KUUP);
END^

SET TERM ; ^

GRANT EXECUTE ON PROCEDURE PERIOOD_LAHTI TO TRIGGER RES_VOLAD_LUKK, TRIGGER RES_LAEK_LUKK;
