/* Company database: the cleaning of document history. PUHASTA_DOK deletes
   the versions of warehouse documents (L_DOK_HEAD) and journal entries
   (KANDE_HEAD) that are not valid, with their rows and what belongs to them
   alone, in the caller's transaction; the program runs it only for a
   company that allows it, after the administrator has confirmed.

   Which versions go (STATE of the head; an empty STATE of a warehouse
   document is a valid one):
     1 corrected, 2 deleted and 5 new (never confirmed) ones go;
     0 valid ones stay, with everything they refer to;
     3 and 4 stay as well: 4 is the valid version while it is being edited
       or corrected, its rows are still the ones the books count, and 3 is
       that edit, someone's work under way. Dropping the edit would have to
       change the valid version back; cancelling or posting the edit
       finishes the pair, and a later cleaning takes what is left.

   A version that something kept still points at stays, whatever its state:
   the cleaning never leaves a link that leads nowhere, nor refuses because
   of one. What keeps a version:
     - a warehouse document that stays, through its base document
       (ALUSDOK_ID), the document it credits (KREDITEERITUD_ID), its master
       (MASTER_DOK_ID) or gathering document (KOONDAV_DOK), and its entry
       (KANDE_HEAD_ID); a version kept so keeps what it points at in turn;
     - a cash document (R_DOK, not cleaned here), through its linked
       warehouse document, base document, credited document and entry;
     - a stock count's shortage and surplus documents (INV_PAIS);
     - a reminder letter's cost invoice (RES_MK_HEAD) and the documents its
       rows list (RES_MK_READ, of either kind, as its kind is not read here);
     - an imported e-invoice's entry and document (E_ARVE_IMP: the import
       finds the current version of the entry or document through the
       version it made);
     - the interest-calculation entries (INTR_VP_KANDED) and the invoices and
       receipts of a problem memo (LAEK_PROB_ARVED, VIIMASED_LAEKUMISED).
   Links by entry number (bank statement lines, import errors, reversals)
   name the entry, not a version, and keep nothing.

   What goes with a version: the rows of a warehouse document (L_DOK_READ),
   its log (L_DOK_LOG) and, through their foreign keys, its VAT lines,
   prepayment debts and balances; the rows of an entry (KANDE_READ).

   The candidates are gathered in PUHASTA_DOK_VERSIOONID (KIND 1 a warehouse
   document, 2 an entry); what is kept is taken out of it until nothing more
   is, then what is left is deleted. */

CREATE GLOBAL TEMPORARY TABLE PUHASTA_DOK_VERSIOONID (
  KIND  SMALLINT NOT NULL,
  ID    INTEGER NOT NULL,
  CONSTRAINT PK_PUHASTA_DOK_VERSIOONID PRIMARY KEY (KIND, ID)
) ON COMMIT DELETE ROWS;

SET TERM ^ ;

CREATE PROCEDURE PUHASTA_DOK
AS
DECLARE V_ID INTEGER;
DECLARE V_ALUS INTEGER;
DECLARE V_KREDIT INTEGER;
DECLARE V_MASTER INTEGER;
DECLARE V_KOONDAV INTEGER;
DECLARE V_KANNE INTEGER;
DECLARE V_KEPT INTEGER;
BEGIN
  DELETE FROM PUHASTA_DOK_VERSIOONID;
  INSERT INTO PUHASTA_DOK_VERSIOONID (KIND, ID)
    SELECT 1, H.L_DOK_HEAD_ID FROM L_DOK_HEAD H WHERE COALESCE(H.STATE, 0) IN (1, 2, 5);
  INSERT INTO PUHASTA_DOK_VERSIOONID (KIND, ID)
    SELECT 2, H.HEAD_ID FROM KANDE_HEAD H WHERE H.STATE IN (1, 2, 5);

  /* What is kept from outside the two kinds: read once. */
  FOR SELECT R.SEOTUD_L_DOK, R.ALUSDOK_ID, R.KREDITEERITUD_ID, R.KANDE_HEAD_ID FROM R_DOK R
      INTO :V_ID, :V_ALUS, :V_KREDIT, :V_KANNE DO
  BEGIN
    DELETE FROM PUHASTA_DOK_VERSIOONID V WHERE V.KIND = 1 AND V.ID IN (:V_ID, :V_ALUS, :V_KREDIT);
    DELETE FROM PUHASTA_DOK_VERSIOONID V WHERE V.KIND = 2 AND V.ID = :V_KANNE;
  END
  FOR SELECT I.PUUDU_L_DOK_ID, I.YLE_L_DOK_ID FROM INV_PAIS I INTO :V_ID, :V_ALUS DO
    DELETE FROM PUHASTA_DOK_VERSIOONID V WHERE V.KIND = 1 AND V.ID IN (:V_ID, :V_ALUS);
  FOR SELECT M.L_DOK_HEAD_ID_MK FROM RES_MK_HEAD M WHERE M.L_DOK_HEAD_ID_MK IS NOT NULL INTO :V_ID DO
    DELETE FROM PUHASTA_DOK_VERSIOONID V WHERE V.KIND = 1 AND V.ID = :V_ID;
  FOR SELECT M.ALUSDOK_ID FROM RES_MK_READ M INTO :V_ID DO
    DELETE FROM PUHASTA_DOK_VERSIOONID V WHERE V.ID = :V_ID;
  FOR SELECT E.L_DOK_HEAD_ID, E.KANDE_HEAD_ID FROM E_ARVE_IMP E INTO :V_ID, :V_KANNE DO
  BEGIN
    DELETE FROM PUHASTA_DOK_VERSIOONID V WHERE V.KIND = 1 AND V.ID = :V_ID;
    DELETE FROM PUHASTA_DOK_VERSIOONID V WHERE V.KIND = 2 AND V.ID = :V_KANNE;
  END
  DELETE FROM PUHASTA_DOK_VERSIOONID V
   WHERE V.KIND = 2 AND (EXISTS (SELECT 1 FROM INTR_VP_KANDED K WHERE K.HEAD_ID = V.ID)
      OR EXISTS (SELECT 1 FROM LAEK_PROB_ARVED A WHERE A.KANDE_HEAD_ID = V.ID)
      OR EXISTS (SELECT 1 FROM VIIMASED_LAEKUMISED L WHERE L.KANDE_HEAD_ID = V.ID));

  /* The documents that stay keep what they point at; a candidate kept so
     stays too and is read in the next round. An entry points at no
     version, so it keeps nothing. */
  V_KEPT = 1;
  WHILE (V_KEPT > 0) DO
  BEGIN
    V_KEPT = 0;
    FOR SELECT H.ALUSDOK_ID, H.KREDITEERITUD_ID, H.MASTER_DOK_ID, H.KOONDAV_DOK, H.KANDE_HEAD_ID
          FROM L_DOK_HEAD H
         WHERE NOT EXISTS (SELECT 1 FROM PUHASTA_DOK_VERSIOONID W
                            WHERE W.KIND = 1 AND W.ID = H.L_DOK_HEAD_ID)
          INTO :V_ALUS, :V_KREDIT, :V_MASTER, :V_KOONDAV, :V_KANNE DO
    BEGIN
      DELETE FROM PUHASTA_DOK_VERSIOONID V
       WHERE V.KIND = 1 AND V.ID IN (:V_ALUS, :V_KREDIT, :V_MASTER, :V_KOONDAV);
      V_KEPT = V_KEPT + ROW_COUNT;
      DELETE FROM PUHASTA_DOK_VERSIOONID V WHERE V.KIND = 2 AND V.ID = :V_KANNE;
    END
  END

  FOR SELECT V.ID FROM PUHASTA_DOK_VERSIOONID V WHERE V.KIND = 1 INTO :V_ID DO
  BEGIN
    DELETE FROM L_DOK_READ R WHERE R.L_DOK_HEAD_ID = :V_ID;
    DELETE FROM L_DOK_LOG G WHERE G.L_DOK_HEAD_ID = :V_ID;
    DELETE FROM L_DOK_HEAD H WHERE H.L_DOK_HEAD_ID = :V_ID;
  END
  FOR SELECT V.ID FROM PUHASTA_DOK_VERSIOONID V WHERE V.KIND = 2 INTO :V_ID DO
  BEGIN
    DELETE FROM KANDE_READ R WHERE R.HEAD_ID = :V_ID;
    DELETE FROM KANDE_HEAD H WHERE H.HEAD_ID = :V_ID;
  END
  DELETE FROM PUHASTA_DOK_VERSIOONID;
END^

SET TERM ; ^

GRANT ALL ON PUHASTA_DOK_VERSIOONID TO PROCEDURE PUHASTA_DOK;
GRANT SELECT, DELETE ON L_DOK_HEAD TO PROCEDURE PUHASTA_DOK;
GRANT SELECT, DELETE ON L_DOK_READ TO PROCEDURE PUHASTA_DOK;
GRANT SELECT, DELETE ON L_DOK_LOG TO PROCEDURE PUHASTA_DOK;
GRANT SELECT, DELETE ON KANDE_HEAD TO PROCEDURE PUHASTA_DOK;
GRANT SELECT, DELETE ON KANDE_READ TO PROCEDURE PUHASTA_DOK;
GRANT SELECT ON R_DOK TO PROCEDURE PUHASTA_DOK;
GRANT SELECT ON INV_PAIS TO PROCEDURE PUHASTA_DOK;
GRANT SELECT ON RES_MK_HEAD TO PROCEDURE PUHASTA_DOK;
GRANT SELECT ON RES_MK_READ TO PROCEDURE PUHASTA_DOK;
GRANT SELECT ON E_ARVE_IMP TO PROCEDURE PUHASTA_DOK;
GRANT SELECT ON INTR_VP_KANDED TO PROCEDURE PUHASTA_DOK;
GRANT SELECT ON LAEK_PROB_ARVED TO PROCEDURE PUHASTA_DOK;
GRANT SELECT ON VIIMASED_LAEKUMISED TO PROCEDURE PUHASTA_DOK;

GRANT EXECUTE ON PROCEDURE PUHASTA_DOK TO ROLE ADMINN, ROLE ACCOUNTANT;
