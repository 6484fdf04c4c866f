/* Ageing of open balances: one pass over the entry rows sums each age
   range of a receivable or payable in a column of its own. */

SET TERM ^ ;

/* The amount, signed by ALAMMAAR (1 as it is, -1 turned), when the date lies
   in the range from ALATES to KUNI, else VAIKIMISI. ALGUSE_VIIS and
   LOPU_VIIS say how the ends count: 1 from the start on (included), 2 up to
   the end (included); any other value leaves that end out. Without a date or
   a range end the row lies in no range. */
CREATE FUNCTION PER_K_SV (ALAMMAAR SMALLINT, VAIKIMISI NUMERIC(18,4), SUMMA NUMERIC(18,4), KUUPAEV DATE,
  ALATES DATE, KUNI DATE, ALGUSE_VIIS SMALLINT, LOPU_VIIS SMALLINT)
RETURNS NUMERIC(18,4)
AS
BEGIN
  IF (SUMMA IS NULL OR KUUPAEV IS NULL OR ALATES IS NULL OR KUNI IS NULL) THEN RETURN VAIKIMISI;
  IF (KUUPAEV < ALATES OR KUUPAEV > KUNI) THEN RETURN VAIKIMISI;
  IF (KUUPAEV = ALATES AND ALGUSE_VIIS IS DISTINCT FROM 1) THEN RETURN VAIKIMISI;
  IF (KUUPAEV = KUNI AND LOPU_VIIS IS DISTINCT FROM 2) THEN RETURN VAIKIMISI;
  RETURN IIF(ALAMMAAR = -1, -SUMMA, SUMMA);
END^

SET TERM ; ^

GRANT EXECUTE ON FUNCTION PER_K_SV TO ROLE ADMINN, ROLE ACCOUNTANT;
