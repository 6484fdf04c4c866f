/* Company database: references that automatic entries find or add by name.
   The entry module calls LEIA_LISA_VIIDE in a short transaction of its own
   and commits at once; an entry given up later removes the references it
   added unless another entry's row took them meanwhile, which the index on
   KANDE_READ.ARVE_ID answers without a scan. The row's own key ends the
   index: most rows name no reference, and one long run of equal keys is
   walked at each row written (so in the journal's other indexes of a
   value most rows lack, 095 to 100). */

CREATE INDEX ARVE_NIMI_IDX ON ARVE (NIMI);
CREATE INDEX KANDE_READ_ARVE_ID_IDX ON KANDE_READ (ARVE_ID, REA_ID);

SET TERM ^ ;

/* The reference of exactly that name (the oldest, when several share it),
   else a new one of that name; LISATUD tells which (1 added). */
CREATE PROCEDURE LEIA_LISA_VIIDE (NIMI VARCHAR(100))
RETURNS (ARVE_ID INTEGER, LISATUD SMALLINT)
AS
BEGIN
  ARVE_ID = NULL;
  LISATUD = 0;
  SELECT FIRST 1 A.ARVE_ID FROM ARVE A WHERE A.NIMI = :NIMI ORDER BY A.ARVE_ID INTO :ARVE_ID;
  IF (ARVE_ID IS NULL) THEN
  BEGIN
    ARVE_ID = NEXT VALUE FOR ARVE_ID_GEN;
    LISATUD = 1;
    INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (:ARVE_ID, :NIMI);
  END
  SUSPEND;
END^

SET TERM ; ^

GRANT EXECUTE ON PROCEDURE LEIA_LISA_VIIDE TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT SELECT, INSERT ON ARVE TO PROCEDURE LEIA_LISA_VIIDE;
GRANT USAGE ON SEQUENCE ARVE_ID_GEN TO PROCEDURE LEIA_LISA_VIIDE;
