/* The balance of a journal row's two sides, a - b; a side the row leaves
   empty counts 0, so a one-sided row still adds to the sum. */
SET TERM ^ ;

CREATE FUNCTION KANDEREA_SALDO (A DOUBLE PRECISION, B DOUBLE PRECISION)
RETURNS DOUBLE PRECISION
AS
BEGIN
  RETURN COALESCE(A, 0) - COALESCE(B, 0);
END^

SET TERM ; ^

GRANT EXECUTE ON FUNCTION KANDEREA_SALDO TO ROLE ADMINN, ROLE ACCOUNTANT;
