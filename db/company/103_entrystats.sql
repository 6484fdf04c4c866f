/* Company database: how many entries each user made.

   KANDE_STATISTIKA counts the entry versions per author (MADE_BY): valid
   ones (KEHTIVAD: state 0), corrected ones (PARANDATUD: state 1) and
   deleted ones (KUSTUTATUD: state 2), as the period counts of the desktop
   do. Versions in the middle of an edit (3 to 5) are counted once the edit
   ends.

   The entry dates run from P_KUUP_ALG to P_KUUP_LOPP, the creation times
   (MADE) from P_MADE_ALG to P_MADE_LOPP by whole days, both ends included;
   a NULL leaves its side of a range open. P_MADE_BY is compared trimmed and
   without regard to case; NULL or blank means every author. */

SET TERM ^ ;

CREATE PROCEDURE KANDE_STATISTIKA (
  P_KUUP_ALG DATE,
  P_KUUP_LOPP DATE,
  P_MADE_ALG DATE,
  P_MADE_LOPP DATE,
  P_MADE_BY VARCHAR(30)
)
RETURNS (
  MADE_BY VARCHAR(30),
  KEHTIVAD INTEGER,
  PARANDATUD INTEGER,
  KUSTUTATUD INTEGER
)
AS
DECLARE V_MADE_ALG TIMESTAMP;
DECLARE V_MADE_LOPP TIMESTAMP;
BEGIN
  P_MADE_BY = UPPER(NULLIF(TRIM(P_MADE_BY), ''));
  V_MADE_ALG = P_MADE_ALG;
  -- The whole last day: everything before the next midnight.
  V_MADE_LOPP = IIF(P_MADE_LOPP IS NULL OR P_MADE_LOPP >= DATE '9999-12-31', NULL, P_MADE_LOPP + 1);
  FOR SELECT H.MADE_BY,
        SUM(IIF(H.STATE = 0, 1, 0)),
        SUM(IIF(H.STATE = 1, 1, 0)),
        SUM(IIF(H.STATE = 2, 1, 0))
      FROM KANDE_HEAD H
      WHERE H.STATE IN (0, 1, 2)
        AND (:P_KUUP_ALG IS NULL OR H.KANDE_KUUP >= :P_KUUP_ALG)
        AND (:P_KUUP_LOPP IS NULL OR H.KANDE_KUUP <= :P_KUUP_LOPP)
        AND (:V_MADE_ALG IS NULL OR H.MADE >= :V_MADE_ALG)
        AND (:V_MADE_LOPP IS NULL OR H.MADE < :V_MADE_LOPP)
        AND (:P_MADE_BY IS NULL OR UPPER(TRIM(H.MADE_BY)) = :P_MADE_BY)
      GROUP BY H.MADE_BY
      ORDER BY H.MADE_BY
      INTO :MADE_BY, :KEHTIVAD, :PARANDATUD, :KUSTUTATUD
  DO
    SUSPEND;
END^

SET TERM ; ^

GRANT SELECT ON KANDE_HEAD TO PROCEDURE KANDE_STATISTIKA;
GRANT EXECUTE ON PROCEDURE KANDE_STATISTIKA TO ROLE ADMINN, ROLE ACCOUNTANT;
