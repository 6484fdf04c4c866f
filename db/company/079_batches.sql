/* Company database: the stock movement function that the batch finder and
   the designed stock reports sum.

   PER_P_K_SV(SIHT_LADU, LAHTE_LADU, KOGUS, DOK_KUUP, ALATES, KUNI, SUUND,
   LIIK, LADU): what one row moves into (SUUND 1) or out of (SUUND 2)
   warehouse LADU in the part of time LIIK names: 1 before ALATES, 2 from
   ALATES to KUNI, 3 up to KUNI, 4 after KUNI, 5 from ALATES on (the bounds
   included where they are named). The batch finder counts kind 3 from
   1900 on. Rows of other warehouses give 0. */

SET TERM ^ ;

CREATE FUNCTION PER_P_K_SV (SIHT_LADU INTEGER, LAHTE_LADU INTEGER, KOGUS NUMERIC(18,4), DOK_KUUP DATE,
  ALATES DATE, KUNI DATE, SUUND INTEGER, LIIK INTEGER, LADU INTEGER)
RETURNS NUMERIC(18,4)
AS
BEGIN
  /* Warehouse first: a report calls it for every row with both of the
     row's warehouses, and for one of them it moves nothing. A null in the
     test counts as no match. */
  IF (DOK_KUUP IS NOT NULL AND ((SUUND = 1 AND SIHT_LADU = LADU) OR (SUUND = 2 AND LAHTE_LADU = LADU))) THEN
  BEGIN
    IF (LIIK = 1 AND DOK_KUUP < ALATES) THEN RETURN COALESCE(KOGUS, 0);
    IF (LIIK = 2 AND DOK_KUUP >= ALATES AND DOK_KUUP <= KUNI) THEN RETURN COALESCE(KOGUS, 0);
    IF (LIIK = 3 AND DOK_KUUP <= KUNI) THEN RETURN COALESCE(KOGUS, 0);
    IF (LIIK = 4 AND DOK_KUUP > KUNI) THEN RETURN COALESCE(KOGUS, 0);
    IF (LIIK = 5 AND DOK_KUUP >= ALATES) THEN RETURN COALESCE(KOGUS, 0);
  END
  RETURN 0;
END^

SET TERM ; ^

GRANT EXECUTE ON FUNCTION PER_P_K_SV TO ROLE ADMINN, ROLE ACCOUNTANT;
