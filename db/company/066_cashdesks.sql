/* Company database: the company's cash desks and the cash registers of its
   shops. The warehouses (OMA_LADU) come from 064_warehouses.sql, the price
   lists (HK_PAIS) from 053_pricelists.sql.

   OMA_KASSAD: a cash desk with its responsible user (KAS_KOOD, a user of
   the common database).

   KASSAAPARAADID (optional/cashregisters.sql): a shop's cash register: the warehouse it sells from, its
   cash desk, price list and currency; YMARDUSTAPSUS and YMARDUSTAPSUSSULA
   the rounding steps of amounts and of cash payments; the transaction kinds
   of its sales, receipts, card payments and of money taken in from the main
   cash desk or out; the default partner, terms and card-payment bank; what
   the cashier may change (ART_NIMI_MUUDETAV, ART_HIND_MUUDETAV, the largest
   discount MAX_SOODUSTUS in per cent, KINNITATUD_DOK_MUUDETAV_MIN the minutes
   a confirmed document stays changeable, card-terminal payments entered or
   changed by hand). A warehouse that a register sells from cannot be
   deleted. The registers are a part a company has only when it sells
   through tills: opening a company looks for their table. */

CREATE SEQUENCE KASSA_ID_GEN;
GRANT USAGE ON SEQUENCE KASSA_ID_GEN TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE OMA_KASSAD (
  KASSA_ID    INTEGER NOT NULL,
  KASSA_NIMI  VARCHAR(100),
  KAS_KOOD    CHAR(10),
  CONSTRAINT PK_OMA_KASSAD PRIMARY KEY (KASSA_ID)
);

GRANT ALL ON OMA_KASSAD TO ROLE ADMINN, ROLE ACCOUNTANT;


SET TERM ^ ;

/* Makes warehouse documents of the cash registers' transactions and
   returns how many it made. The tills' transactions are not kept in this
   database, so there is nothing to turn into documents and none are made;
   a caller commits its transaction as after any run. */
CREATE PROCEDURE TEE_KASSATEHINGUTE_DOKUMENDID
RETURNS (DOK_ARV INTEGER)
AS
BEGIN
  DOK_ARV = 0;
END^

SET TERM ; ^


GRANT EXECUTE ON PROCEDURE TEE_KASSATEHINGUTE_DOKUMENDID TO ROLE ADMINN, ROLE ACCOUNTANT;
