% Calls every built function on examples and prints the results.
format short g

disp('T = lumivard(A, b): power sums p(j,l) of A and diag(b) at T(j+1, l+1)')
A = [1 2 0; 0 1 1; 1 0 2], b = [1 -1 2]
T = lumivard(A, b)
A = [-1 0.5; 0.5 -1], b = [-0.5 0.5]
T = lumivard(A, b)
T = lumivard(zeros(0, 0), zeros(0, 1))
T = lumivard(3, 4)

disp('d = tarnisk(n, p, q): coefficients of prod (1 - p_i t)^(-q_i/2)')
d = tarnisk(5, [0.5; 0.25; -0.3], [1; 2; 3])
d = tarnisk(4, [0.5; 0.25], [1.5; 1.5])
d = tarnisk(3, 0.5, 0.4)
d = tarnisk(3, zeros(0, 1), zeros(0, 1))
d = tarnisk(-1, 0.5, 1)

disp('D = kesmoraldel(A, b, degree_a, degree_b): coefficients of det(I - sA - t diag(b))^(-1/2) from power sums')
disp('D = kestrindel(A, b, degree_a, degree_b): the same table from the determinant polynomial')
A = [2 -1 0; 1 3 1; 0 2 -1], b = [0.5 -1 2]
D = kesmoraldel(A, b, 3, 2)
D = kestrindel(A, b, 3, 2)
A = [1 2; 3 4], b = [1 -1]
D = kesmoraldel(A, b, 3, 3)
D = kestrindel(A, b, 3, 3)
D = kesmoraldel(5, 7, 2, 2)
D = kestrindel(zeros(0, 0), zeros(0, 1), 2, 1)
D = kesmoraldel(A, b, 2.5, 1.5)
D = kestrindel(A, b, -0.5, 2)
D = kestrindel([0.3 0.7; -0.2 0.1], [-0.45 0.6], 40, 40);
largest_difference_of_the_two_at_orders_40_40 = ...
  max(max(abs(D - kesmoraldel([0.3 0.7; -0.2 0.1], [-0.45 0.6], 40, 40)) ./ abs(D)))

disp('C = sabrevo(P, Q): coefficient of s^a t^b in det(I - sP - tQ) at C(a+1, b+1)')
P = [-2 3; 1 3], Q = [3 -1; -3 -3]
C = sabrevo(P, Q)
P = [2 1 0; 1 -1 3; 0 2 1], Q = [1 0 2; 0 3 -1; 1 1 0]
C = sabrevo(P, Q)
C = sabrevo(P, zeros(3))

disp('C = sabrevinta(P, q, k): rows 0..min(k, m) of the table of det(I - sP - t diag(q))')
P = [-2 3; 1 3], q = [3 -3]
C = sabrevinta(P, q, 2)
P = [1 2 0; 0 1 3; 4 0 1], q = [1 2 3]
C = sabrevinta(P, q, 3)
C = sabrevinta(P, q, 1)
C = sabrevinta(5, 7, 0)
C = sabrevinta(P, q, -1)

disp('y = vantolum(A, m): coefficient of t_1^m_1 ... t_K^m_K in det(I - sum_k t_k A(:,:,k))^(-1/2)')
A = cat(3, diag([1 0]), diag([0 1]))
y = vantolum(A, [1 1])
y = vantolum(A, [2 2])
A = cat(3, diag([1 2 3]), diag([-1 0.5 2]))
y = vantolum(A, [2 1])
A = cat(3, [1 1; 1 0] / 2, [0 1; 1 1] / 2)
exact_value_is_39_over_128 = vantolum(A, [2 1])
one_matrix_d4 = vantolum([0.5 0.25; 0.25 -1], 4)

disp('[value, err_bound, n_terms] = orvenna(A, b, p, q, tol, max_order): E[(x''Ax)^p / (x''Bx)^q], B = diag(b)')
A = [0.5 0.5; 0.5 0.5], b = [1 2]
[value, err_bound, n_terms] = orvenna(A, b, 2, 1, 1e-10, 3)
[value, err_bound, n_terms] = orvenna(A, b, 2, 0, 1e-10, 3)
A = [2 0.5 0.25; 0.5 1.5 -0.375; 0.25 -0.375 1], b = [1 0.75 1.25]
[value, err_bound, n_terms] = orvenna(A, b, 3, 2, 1e-12, 1000)
[value, err_bound, n_terms] = orvenna(-A, b, 3, 2, 1e-12, 1000)
[value, err_bound, n_terms] = orvenna(A, b, 3, 2, 1e-12, 4)
[value, err_bound, n_terms] = orvenna(diag([1 -1]), [1 1], 1, 0, 0, 5)

disp('[value, err_bound, n_terms] = orvalis(A, b, p, q, tol, max_order): the same series from traces of word sums')
A = [0.5 0.5; 0.5 0.5], b = [1 2]
[value, err_bound, n_terms] = orvalis(A, b, 2, 1, 1e-10, 3)
A = [2 0.5 0.25; 0.5 1.5 -0.375; 0.25 -0.375 1], b = [1 0.75 1.25]
[value, err_bound, n_terms] = orvalis(A, b, 3, 2, 1e-12, 1000)
[value, err_bound, n_terms] = orvenna(A, b, 3, 2, 1e-12, 1000)

disp('out = kesmoral(A, k): coefficients of det(I - t_1 A_1 - ... - t_n A_n)^(-1/2) over the box 0 <= c <= k, first index fastest')
A = cat(3, [0.5 0.25; 0.25 -0.5], [1 0; 0 0.5])
out = kesmoral(A, [2 1])
out = kesmoral(cat(3, [1 2; -1 1], [1 2; -1 1], [0 1; 1 0]), [2 2 1])
out = kesmoral(reshape([0.5 -0.25], 1, 1, 2), [3 2])
out = kesmoral(A, [2 -1])

disp('out = kestrin(A, k): the same box with the power sums stopping at the matrix order')
out = kestrin(A, [2 1])
out = kestrin(cat(3, diag([0.5 0.25]), diag([-0.5 0.5])), [2 3])
B = cat(3, [0.3 0.7; -0.2 0.1], [-0.45 0.6; 0.35 -0.05]);
out = kestrin(B, [30 30]);
largest_difference_of_kestrin_and_kesmoral_at_orders_30_30 = max(abs(out - kesmoral(B, [30 30])) ./ abs(out))

clear functions
