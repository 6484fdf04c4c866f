/* Company database: outstanding orders.

   An order is a warehouse document whose transaction kind has TELL_OPT 1
   (customer order) or 3 (purchase order); its deliveries are documents of
   the kinds with TELL_OPT 2 and 4. Purchase deliveries are counted against
   the orders as sums per supplier and article, so which order rows are
   still open follows from the total owed alone.

   TELL_VOLG_READ(partner, article, owed, option, date limit, place) gives
   the order rows of the option's kind (live rows, STATE 0 or 4) of the
   partner and article that the owed quantity stands for. Deliveries are
   taken to settle the oldest orders first, so the owed quantity is laid on
   the newest rows: walking back from the newest order row, each row owes
   the smaller of its quantity and what is still to be laid, until nothing
   is left. VOLG is what the row owes; rows that owe nothing are not given.
   The date limit (NULL: none) keeps the rows dated up to it; the place
   (-1: every place) keeps the rows of orders with that delivery place, 0
   being an order without one. The rows come newest first: a caller that
   wants them in date order sorts them. */

SET TERM ^ ;

CREATE PROCEDURE TELL_VOLG_READ (
  PART_ID INTEGER,
  ART_ID VARCHAR(20),
  M_TELL_VOLG NUMERIC(18,4),
  TELL_OPT SMALLINT,
  KUUP_KUNI DATE,
  PART_KOHT_ID INTEGER)
RETURNS (
  L_DOK_HEAD_ID INTEGER,
  DOK_KUUP DATE,
  DOK_TEG_NIMI VARCHAR(50),
  DOK_TEG_NR VARCHAR(25),
  L_DOK_REA_NUM INTEGER,
  KOGUS NUMERIC(18,4),
  HIND_VAL NUMERIC(18,6),
  VAL_KOOD CHAR(3),
  VOLG NUMERIC(18,4),
  LISASTR VARCHAR(250),
  REA_SOODUSTUS NUMERIC(18,4),
  TARNETAHTAEG DATE)
AS
DECLARE V_JAAK NUMERIC(18,4);
BEGIN
  V_JAAK = COALESCE(M_TELL_VOLG, 0);
  IF (V_JAAK <= 0) THEN EXIT;
  FOR SELECT R.L_DOK_HEAD_ID, R.DOK_KUUP, COALESCE(H.DOK_TEG_NIMI, H.TEH_LIIK_KOOD),
        COALESCE(H.DOK_TEG_NR, CAST(H.DOK_NR AS VARCHAR(25))), R.L_DOK_REA_NUM, R.KOGUS, R.HIND_VAL,
        H.VAL_KOOD, R.LISASTR, R.SOODUSTUS, H.TARNETAHTAEG
      FROM L_DOK_READ R
      JOIN L_DOK_HEAD H ON H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID
      JOIN TEH_LIIK T ON T.TEH_LIIK_KOOD = H.TEH_LIIK_KOOD
     WHERE T.TELL_OPT = :TELL_OPT AND R.STATE IN (0, 4) AND R.KOGUS > 0
       AND R.PART_ID = :PART_ID AND R.ART_ID = :ART_ID
       AND (:KUUP_KUNI IS NULL OR R.DOK_KUUP <= :KUUP_KUNI)
       AND (:PART_KOHT_ID = -1 OR COALESCE(H.PART_KOHT_ID, 0) = :PART_KOHT_ID)
     ORDER BY R.DOK_KUUP DESC, R.L_DOK_HEAD_ID DESC, R.L_DOK_REA_NUM DESC
      INTO :L_DOK_HEAD_ID, :DOK_KUUP, :DOK_TEG_NIMI, :DOK_TEG_NR, :L_DOK_REA_NUM, :KOGUS, :HIND_VAL,
        :VAL_KOOD, :LISASTR, :REA_SOODUSTUS, :TARNETAHTAEG
  DO
  BEGIN
    VOLG = IIF(KOGUS < V_JAAK, KOGUS, V_JAAK);
    V_JAAK = V_JAAK - VOLG;
    SUSPEND;
    IF (V_JAAK <= 0) THEN EXIT;
  END
END^

SET TERM ; ^

GRANT SELECT ON L_DOK_READ TO PROCEDURE TELL_VOLG_READ;
GRANT SELECT ON L_DOK_HEAD TO PROCEDURE TELL_VOLG_READ;
GRANT SELECT ON TEH_LIIK TO PROCEDURE TELL_VOLG_READ;
GRANT EXECUTE ON PROCEDURE TELL_VOLG_READ TO ROLE ADMINN, ROLE ACCOUNTANT;
